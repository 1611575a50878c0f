// A line over the last frame while the game waits for a file it needs (a stage, a picture) for
// longer than a moment, saying what is loading; the frame itself stays as it was.
const kQuietMs = 250;  // a wait shorter than this says nothing

let waits = 0;
let shown = null;

function line() {
  let element = document.getElementById('waiting');
  if (!element) {
    element = document.createElement('div');
    element.id = 'waiting';
    element.setAttribute('role', 'status');
    element.style.cssText = 'position:fixed;left:0;right:0;bottom:12px;text-align:center;' +
        'pointer-events:none;z-index:2;font:15px sans-serif;color:#fff;' +
        'text-shadow:0 0 3px #000,0 0 3px #000';
    document.body.appendChild(element);
  }
  return element;
}

// `what`: the file's name as the player may know it. Resolves as `promise` does.
export async function whileLoading(what, promise) {
  ++waits;
  const timer = setTimeout(() => {
    shown = what;
    line().textContent = 'Loading ' + what + '…';
  }, kQuietMs);
  try {
    return await promise;
  } finally {
    clearTimeout(timer);
    if (--waits === 0 && shown !== null) {
      shown = null;
      line().textContent = '';
    }
  }
}
