// The canvas the game draws on, scaled to the page, and the page's fullscreen toggle.
export const kWidth = 640;
export const kHeight = 480;

export const screen = {canvas: null, ctx: null};

function fitCanvas() {
  // Sized in device pixels, like the desktop window: a whole multiple of the game's pixels
  // where one fits (drawn crisp), otherwise as large as fits (smoothed).
  const canvas = screen.canvas;
  const ratio = devicePixelRatio || 1;
  const width = innerWidth * ratio;
  const height = innerHeight * ratio;
  const whole = Math.floor(Math.min(width / kWidth, height / kHeight));
  let w = kWidth * whole;
  let h = kHeight * whole;
  if (whole < 1) {
    w = Math.min(width, height * kWidth / kHeight);
    h = w * kHeight / kWidth;
  }
  canvas.style.width = w / ratio + 'px';
  canvas.style.height = h / ratio + 'px';
  canvas.style.imageRendering = whole >= 1 ? 'pixelated' : 'auto';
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
  button.addEventListener('click', toggleFullscreen);
  // Shown while the mouse moves, so it never covers the game for a player at the keyboard.
  let hide = 0;
  addEventListener('mousemove', () => {
    button.classList.add('shown');
    clearTimeout(hide);
    hide = setTimeout(() => button.classList.remove('shown'), 2500);
  });
}

export function openScreen() {
  screen.canvas = document.getElementById('screen');
  screen.canvas.width = kWidth;
  screen.canvas.height = kHeight;
  screen.ctx = screen.canvas.getContext('2d', {alpha: false});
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
