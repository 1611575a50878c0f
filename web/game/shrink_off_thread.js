// Pictures the game draws smaller than they are and the build made no copy of (a photograph whose
// copy would be larger than its file) are shrunk by a worker (shrink-worker.js, the page's own
// area filter): on the page's thread, the game-over photograph held the game 60 to 180 ms.
import {warn} from './log.js';

let worker;  // undefined until first wanted; null where no worker can do it
let nextId = 1;
const waiting = new Map();  // id -> resolve, with the copies or null

function shrinker() {
  if (worker !== undefined) return worker;
  worker = null;
  if (typeof Worker === 'undefined' || typeof OffscreenCanvas === 'undefined') return null;
  try {
    worker = new Worker(new URL('shrink-worker.js', document.baseURI), {type: 'module'});
  } catch {
    return null;
  }
  worker.addEventListener('message', ({data}) => {
    const resolve = waiting.get(data.id);
    waiting.delete(data.id);
    if (data.error) warn('cannot shrink a picture away from the page: ' + data.error);
    resolve?.(data.copies ?? null);
  });
  // A worker that cannot start (its file missing, say) is not asked again.
  worker.addEventListener('error', () => {
    warn('the picture worker did not start: the page shrinks pictures itself');
    worker.terminate();
    worker = null;
    for (const resolve of waiting.values()) resolve(null);
    waiting.clear();
  });
  return worker;
}

// Copies of the picture in `file` (a Blob) at `sizes` ([{width, height}]) as [{width, height,
// canvas}]; none when no worker could make them (the page then shrinks the picture itself when it
// is first drawn).
export async function shrinkOffThread(file, sizes) {
  if (sizes.length === 0) return [];
  const shrinking = shrinker();
  if (!shrinking) return [];
  const id = nextId++;
  const copies = await new Promise((resolve) => {
    waiting.set(id, resolve);
    shrinking.postMessage({id, file, sizes});
  });
  if (!copies) return [];
  return copies.map((canvas, i) => ({width: sizes[i].width, height: sizes[i].height, canvas}));
}
