// What the page says of its stage link (#stage=CODE), in a line at the top of the page, as text, in
// the words of the device in hand. Over the picture (a window with no bar above it) it leaves at
// the player's first key, tap or click, or after 8 s; in a bar after 15 s. The game plays as ever.
function sayOnPage(id, text, background) {
  const notice = document.createElement('div');
  notice.id = id;
  notice.setAttribute('role', 'alert');
  notice.style.cssText = 'position:fixed;left:0;right:0;top:0;padding:4px 12px;' +
      `background:${background};color:#fff;font:13px sans-serif;text-align:center;z-index:2;` +
      'transition:opacity 0.5s;pointer-events:none';
  notice.textContent = text;
  document.body.appendChild(notice);
  const leave = () => {
    notice.style.opacity = '0';
    for (const type of ['keydown', 'touchstart', 'mousedown']) {
      removeEventListener(type, leave, true);
    }
  };
  const picture = document.getElementById('screen').getBoundingClientRect();
  const overPicture = picture.top < notice.getBoundingClientRect().bottom;
  if (overPicture) {
    for (const type of ['keydown', 'touchstart', 'mousedown']) {
      addEventListener(type, leave, true);
    }
  }
  setTimeout(leave, overPicture ? 8000 : 15000);
}

// The link is damaged: the four stages play as ever.
export function sayLinkDamaged(why) {
  const choose = matchMedia('(pointer: coarse)').matches ? 'Tap' : 'Press Enter';
  sayOnPage('stage-link-damaged', 'This stage link is damaged (' + why + '). ' + choose +
      ' to choose one of the four stages instead.', '#5a1d1d');
}

// The linked stage is played from a column (&from=N): where its runs start.
export function sayFromColumn(what) {
  sayOnPage('stage-link-from', what, '#1f3b57');
}
