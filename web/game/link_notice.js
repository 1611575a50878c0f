// A damaged stage link (#stage=CODE) is said in a line at the top of the page, as text; it fades
// after a while. The game plays as ever.
export function sayLinkDamaged(why) {
  const notice = document.createElement('div');
  notice.id = 'stage-link-damaged';
  notice.setAttribute('role', 'alert');
  notice.style.cssText = 'position:fixed;left:0;right:0;top:0;padding:10px 16px;' +
      'background:#5a1d1d;color:#fff;font:15px sans-serif;text-align:center;z-index:2;' +
      'transition:opacity 1s;pointer-events:none';
  notice.textContent = 'This stage link is damaged (' + why +
      '). Press Enter to choose one of the four stages instead.';
  document.body.appendChild(notice);
  setTimeout(() => { notice.style.opacity = '0'; }, 15000);
}
