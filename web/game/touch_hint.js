// On a touch screen, a short line in the page's words says how the game is played by touch, until
// the first touch: below the picture when the page has a bar there (an upright phone), else over
// the top of the picture, where the menus and the run show sky.
const kWords = 'Tap to start · swipe up or down to choose · touch to jump';

export function showTouchHint() {
  if (!matchMedia('(pointer: coarse)').matches) return;
  const hint = document.createElement('div');
  hint.id = 'touch-hint';
  hint.setAttribute('role', 'note');
  hint.textContent = kWords;
  hint.style.cssText = 'position:fixed;left:0;right:0;text-align:center;pointer-events:none;' +
      'z-index:1;font:14px sans-serif;color:#fff;padding:4px 8px;text-shadow:0 0 3px #000';
  document.body.appendChild(hint);
  const place = () => {
    const picture = document.getElementById('screen').getBoundingClientRect();
    const below = innerHeight - picture.bottom;
    if (below >= hint.offsetHeight + 8) {
      hint.style.top = '';
      hint.style.bottom = Math.round((below - hint.offsetHeight) / 2) + 'px';
    } else {
      hint.style.bottom = '';
      hint.style.top = Math.round(Math.max(0, picture.top) + 4) + 'px';
    }
  };
  place();
  addEventListener('resize', place);
  addEventListener('touchstart', () => {
    removeEventListener('resize', place);
    hint.remove();
  }, {once: true, capture: true});
}
