// The live verdict: the verdict worker (verdict_worker.js, the game's own solver) asked again
// after every change, and its answer shown; an older stage's answer is dropped.
import {$} from './elements.js';

let model = null;
let view = null;
let generation = 0;
let shownGeneration = -1;
let requestedAt = new Map();
let worker = null;

// Starts the worker for `model`, showing verdicts in `view`; the page's test hook
// (window.cageEditor) keeps every verdict shown.
export function startVerdicts(stageModel, courseView) {
  model = stageModel;
  view = courseView;
  startWorker();
}

function startWorker() {
  // Beside the page (editor.html), whether this module runs bundled or as it is.
  worker = new Worker(new URL('editor/verdict_worker.js', document.baseURI), {type: 'module'});
  worker.onerror = sayWorkerFailed;
  worker.onmessage = ({data}) => {
    if (data.generation !== generation) return;  // an older stage's verdict
    const latency = performance.now() - requestedAt.get(data.generation);
    requestedAt = new Map();
    if (data.type === 'error') {
      $('verdict').textContent = 'No verdict: ' + data.message;
      return;
    }
    shownGeneration = data.generation;
    showVerdict(data.verdict);
    window.cageEditor.verdicts.push({generation: data.generation, latency, solveMs: data.ms,
                                     framesSearched: data.framesSearched, verdict: data.verdict});
  };
}

function sayWorkerFailed() {
  $('verdict').dataset.state = 'working';
  $('verdict-title').textContent = 'No verdict';
  $('verdict-detail').textContent = 'the solver could not be started in this browser';
}

export function requestVerdict() {
  ++generation;
  requestedAt.set(generation, performance.now());
  $('verdict').dataset.state = 'working';
  $('verdict-detail').textContent = 'checking…';
  worker.postMessage({type: 'solve', generation, cells: model.text()});
}

function showVerdict(verdict) {
  const box = $('verdict');
  box.dataset.state = verdict.cleared ? 'clear' : 'blocked';
  $('verdict-title').textContent = verdict.cleared ? 'Can be cleared' : 'Cannot be cleared';
  if (verdict.cleared) {
    $('verdict-detail').textContent =
        `${verdict.jumps} jump${verdict.jumps === 1 ? '' : 's'}` +
        (verdict.jumps ? `; the tightest jump can start on ${verdict.tightestWindow} ` +
                         `frame${verdict.tightestWindow === 1 ? '' : 's'}` : '');
  } else {
    $('verdict-detail').textContent =
        `the best attempt ends at column ${verdict.endColumn} (run frame ` +
        `${verdict.furthestFrame} of ${verdict.scrollingFrames})`;
  }
  $('show-problem').hidden = verdict.cleared;
  box.dataset.generation = String(shownGeneration);
  view.setVerdict(verdict);
}
