// The canvas the game draws on, scaled to the page, and the page's fullscreen toggle.
export const kWidth = 640;
export const kHeight = 480;

export const screen = {
  canvas: null,
  context: null,
  fit: null,
  fittedRatio: 0,
  // Made when the game first draws: an opaque canvas would hide the backdrop the page's style
  // shows in it until then.
  get ctx() {
    if (!this.context) this.context = this.canvas.getContext('2d', {alpha: false});
    return this.context;
  },
};

// The canvas keeps the game's 640 x 480 pixels; the page shows them where the kit's window fit
// places them in the page's device pixels, as the desktop places them in its window (the page
// centres the canvas).
function fitCanvas() {
  const canvas = screen.canvas;
  const ratio = devicePixelRatio || 1;
  screen.fittedRatio = ratio;
  const place = screen.fit(Math.round(innerWidth * ratio), Math.round(innerHeight * ratio));
  canvas.style.width = place.width / ratio + 'px';
  canvas.style.height = place.height / ratio + 'px';
  canvas.style.imageRendering = place.sharp ? 'pixelated' : 'auto';
}

// Called every frame: the page's pixel ratio changes when the window moves to another screen or
// the page is zoomed, and not every browser says so with an event.
export function refitOnPixelRatioChange() {
  if ((devicePixelRatio || 1) !== screen.fittedRatio) fitCanvas();
}

export function toggleFullscreen() {
  if (document.fullscreenElement) {
    document.exitFullscreen().catch(() => {});
  } else {
    document.documentElement.requestFullscreen().catch(() => {});
  }
}

function showFullscreenButton() {
  const button = document.getElementById('fullscreen');
  if (!button) return;
  button.addEventListener('click', () => {
    toggleFullscreen();
    // The game keeps the keyboard, and the button fades with the mouse as before the click.
    button.blur();
    screen.canvas.focus();
  });
  // Shown while the mouse moves, so it never covers the game for a player at the keyboard; on a
  // touch screen always (the page's style), in the corner of the bars or over the sky.
  let hide = 0;
  addEventListener('mousemove', () => {
    button.classList.add('shown');
    clearTimeout(hide);
    hide = setTimeout(() => button.classList.remove('shown'), 2500);
  });
}

// `fit(width, height)` places the game's picture in a page of that many device pixels.
export function openScreen(fit) {
  screen.canvas = document.getElementById('screen');
  screen.canvas.width = kWidth;
  screen.canvas.height = kHeight;
  screen.fit = fit;
  fitCanvas();
  addEventListener('resize', fitCanvas);
  showFullscreenButton();
}

export function clearScreen() {
  screen.ctx.fillStyle = '#000';
  screen.ctx.fillRect(0, 0, kWidth, kHeight);
}

// The frame's pixels as a PNG data URL.
export function screenshot() {
  return screen.canvas.toDataURL('image/png');
}
