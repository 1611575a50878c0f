// The verdict worker: the game's own solver (stage_editor.wasm) on the stage being drawn. It
// searches a few milliseconds at a time and looks for a newer stage in between: a newer stage
// drops the search under way (the solver keeps its last finished search, so the next one starts
// from the first frame the change can reach).
import createStageEditor from '../stage_editor.js';

const kSliceMs = 8;
const kFramesPerCall = 16;

let latest = null;  // the newest request not yet begun: {generation, cells}
let running = false;
let startsAsked = [];  // Play from a column, asked while a verdict is under way
let filesAsked = [];   // verdicts on files as they are, asked while a verdict is under way
const wasm = createStageEditor();

// Yields to the worker's message queue without a timer's clamping.
const channel = new MessageChannel();
let resume = null;
channel.port1.onmessage = () => resume();
const yieldToMessages = () => new Promise((resolve) => {
  resume = resolve;
  channel.port2.postMessage(0);
});

// A fresh worker's first search runs far slower than later ones: the browser compiles the
// WebAssembly's busiest code for speed only after it has run a while. So while nothing is asked,
// it runs the quick check and part of a search of a course of steps and pits (never finished,
// so the search kept for the stage drawn stays as it was; on a plain floor the search would
// seldom step the runner, the step's result kept), and the stage opened next is searched at full
// speed.
const kWarmUpCourse = Array.from({length: 300}, (_, column) => {
  const ground = column > 10 && column % 20 < 3 ? 0 : 1 + Math.floor((column % 7) / 5);
  return '1'.repeat(ground) + '0'.repeat(30 - ground);
}).join('');
const kWarmUpFrames = 2000;
let warmedUp = false;

async function warmUp(module) {
  warmedUp = true;
  if (module.ccall('editor_quick_check', 'number', ['string'], [kWarmUpCourse]) === -2) return;
  await yieldToMessages();
  if (latest || startsAsked.length || filesAsked.length) return;  // asked something: that first
  if (module.ccall('editor_solve_start', 'number', ['string'], [kWarmUpCourse]) !== 0) return;
  while (module._editor_solve_frames_searched() < kWarmUpFrames) {
    if (module._editor_solve_advance(kFramesPerCall) === 1) return;
    await yieldToMessages();
    if (latest || startsAsked.length || filesAsked.length) return;
  }
}

async function run() {
  running = true;
  const module = await wasm;
  while (latest) {
    const {generation, cells, drop: dropped} = latest;
    latest = null;
    const started = performance.now();
    // A stage just opened: whether it can be cleared, from the solver's quick check, before the
    // whole search finds the route and the jumps' windows (a tenth of the time; it may not know).
    if (dropped) {
      const quick = module.ccall('editor_quick_check', 'number', ['string'], [cells]);
      if (quick === 0 || quick === 1) postMessage({type: 'quick', generation, cleared: quick === 1});
    }
    if (module.ccall('editor_solve_start', 'number', ['string'], [cells]) !== 0) {
      postMessage({type: 'error', generation, message: 'the stage could not be read'});
      continue;
    }
    let done = false;
    let slices = 0;
    while (!done) {
      const sliceEnd = performance.now() + kSliceMs;
      do {
        done = module._editor_solve_advance(kFramesPerCall) === 1;
      } while (!done && performance.now() < sliceEnd);
      ++slices;
      if (!done) {
        await yieldToMessages();
        // Another stage: this verdict is no longer wanted. An edit of this one waits for it, so
        // the edit's search starts from this one's frames.
        if (latest?.drop) break;
      }
    }
    if (!done) continue;
    const verdict = JSON.parse(module.ccall('editor_solve_result', 'string', [], []));
    postMessage({
      type: 'verdict', generation, verdict, slices,
      ms: performance.now() - started,
      framesSearched: module._editor_solve_frames_searched(),
    });
  }
  running = false;
  answerStarts();
  answerFiles();
  if (!warmedUp) {
    running = true;
    await warmUp(module);
    running = false;
    if (latest) return run();
    answerStarts();
    answerFiles();
  }
}

// The verdict on a file's bytes as the game reads them (a search of its own: the one kept for the
// stage drawn stays as it is).
async function answerFiles() {
  const module = await wasm;
  const files = filesAsked;
  filesAsked = [];
  for (const {bytes, asked} of files) {
    const copy = module._malloc(Math.max(1, bytes.length));
    module.HEAPU8.set(bytes, copy);
    const json = module.ccall('editor_solve_file', 'string', ['number', 'number'], [copy, bytes.length]);
    module._free(copy);
    postMessage({type: 'file-verdict', asked, verdict: json ? JSON.parse(json) : null});
  }
}

// Where Play from a column starts, by the route of the verdict on the newest stage.
async function answerStarts() {
  const module = await wasm;
  const starts = startsAsked;
  startsAsked = [];
  for (const {column, asked} of starts) {
    const [reached, frame, furthest, x, y, speedY, landing] =
        module.ccall('editor_start_at_column', 'string', ['number'], [column]).split(',').map(Number);
    postMessage({type: 'start-at', column, asked, reached: reached === 1, furthest,
                 moment: {frame, x, y, speedY, landing}});
  }
}

onmessage = (event) => {
  if (event.data.type === 'solve-file') {
    filesAsked.push(event.data);
    if (!running) answerFiles();
    return;
  }
  if (event.data.type === 'start-at') {
    startsAsked.push(event.data);
    if (!running) answerStarts();
    return;
  }
  if (event.data.type !== 'solve') return;
  // A request not yet begun is replaced; it may still have been another stage.
  const drop = event.data.drop || Boolean(latest?.drop);
  latest = {generation: event.data.generation, cells: event.data.cells, drop};
  if (!running) run();
};
