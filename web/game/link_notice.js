// What the page says of its stage link (#stage=CODE), in a line at the top of the page, as text;
// it fades after a while. The game plays as ever.
function sayOnPage(id, text, background) {
  const notice = document.createElement('div');
  notice.id = id;
  notice.setAttribute('role', 'alert');
  notice.style.cssText = 'position:fixed;left:0;right:0;top:0;padding:10px 16px;' +
      `background:${background};color:#fff;font:15px sans-serif;text-align:center;z-index:2;` +
      'transition:opacity 1s;pointer-events:none';
  notice.textContent = text;
  document.body.appendChild(notice);
  setTimeout(() => { notice.style.opacity = '0'; }, 15000);
}

// The link is damaged: the four stages play as ever.
export function sayLinkDamaged(why) {
  sayOnPage('stage-link-damaged', 'This stage link is damaged (' + why +
      '). Press Enter to choose one of the four stages instead.', '#5a1d1d');
}

// The linked stage is played from a column (&from=N): where its runs start.
export function sayFromColumn(what) {
  sayOnPage('stage-link-from', what, '#1f3b57');
}
