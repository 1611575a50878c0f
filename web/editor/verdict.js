// The live verdict: the verdict worker (verdict_worker.js, the game's own solver) asked again
// after the changes that come in one after another have been handled, and its answer shown; an
// older stage's answer is dropped. The worker also answers other questions (a file's own
// verdict, where Play from a column starts), handed to whoever asked.
import {$, setData, setHidden, setText} from './elements.js';

let model = null;
let view = null;
let jumpList = null;
let generation = 0;
let shownGeneration = -1;
let requestedAt = new Map();
let requestedReplaced = new Map();  // generation -> model.replaced when it was asked for
let verdictReplaced = -1;  // model.replaced of the stage the verdict shown is on
let lastAskedReplaced = -1;  // model.replaced of the stage last asked for
let worker = null;
const answerHandlers = new Map();  // message type -> handler of the worker's other answers

// Starts the worker for `model`, showing verdicts in `view` and the jumps' windows in `jumps`
// (jump_list.js); the page's test hook (window.cageEditor) keeps every verdict shown.
export function startVerdicts(stageModel, courseView, jumps) {
  model = stageModel;
  view = courseView;
  jumpList = jumps;
  startWorker();
}

// Posts another question to the worker; its answer of type `type` goes to the handler given to
// onWorkerAnswer.
export function askWorker(message) {
  worker.postMessage(message);
}

export function onWorkerAnswer(type, handler) {
  answerHandlers.set(type, handler);
}

function startWorker() {
  // Beside the page (editor.html), whether this module runs bundled or as it is.
  worker = new Worker(new URL('editor/verdict_worker.js', document.baseURI), {type: 'module'});
  worker.onerror = sayWorkerFailed;
  worker.onmessage = ({data}) => {
    if (answerHandlers.has(data.type)) return answerHandlers.get(data.type)(data);
    if (data.generation !== generation) return;  // an older stage's verdict
    const latency = performance.now() - requestedAt.get(data.generation);
    if (data.type === 'quick') {
      answerLatency = latency;
      showQuickAnswer(data.cleared);
      return;
    }
    requestedAt = new Map();
    if (data.type === 'error') {
      $('verdict').textContent = 'No verdict: ' + data.message;
      return;
    }
    shownGeneration = data.generation;
    verdictReplaced = requestedReplaced.get(data.generation);
    requestedReplaced = new Map();
    showVerdict(data.verdict);
    // answerLatency: when the page first said whether it can be cleared (the quick answer, if any).
    window.cageEditor.verdicts.push({generation: data.generation, latency, shownAt: performance.now(),
                                     answerLatency: answerLatency ?? latency,
                                     solveMs: data.ms, framesSearched: data.framesSearched,
                                     verdict: data.verdict});
    answerLatency = null;
  };
}

function sayWorkerFailed() {
  $('verdict').dataset.state = 'working';
  $('verdict-title').textContent = 'No verdict';
  $('verdict-detail').textContent = 'the solver could not be started in this browser';
}

// Changes that come in one after another (the pointer events of a stroke) ask for one verdict,
// once they have been handled; a whole new stage drops the search under way, an edit lets it
// finish, so the next one searches again only from what changed since.
let verdictAsked = false;
let changedAt = 0;  // when the first change not yet asked about was made
let answerLatency = null;  // of the quick answer on the stage last asked about
export function requestVerdict() {
  // A verdict on another stage says nothing of this one.
  if (model.replaced !== verdictReplaced) {
    setText('verdict-title', 'Checking…');
    setHidden('show-problem', true);
    view.setVerdict(null);
    jumpList.show(null);
  }
  setData('verdict', 'state', 'working');
  if (verdictAsked) return;
  verdictAsked = true;
  changedAt = performance.now();
  setTimeout(askVerdict, 0);
}

function askVerdict() {
  verdictAsked = false;
  answerLatency = null;
  ++generation;
  requestedAt.set(generation, changedAt);
  setText('verdict-detail', model.replaced !== verdictReplaced ? '' : 'checking…');
  const drop = model.replaced !== lastAskedReplaced;
  lastAskedReplaced = model.replaced;
  requestedReplaced.set(generation, model.replaced);
  worker.postMessage({type: 'solve', generation, cells: model.text(), drop});
}

// A stage just opened: whether it can be cleared, from the solver's quick check, while its whole
// search still looks for the route and the jumps' windows (data-state "quick-clear" or
// "quick-blocked" until the whole verdict, which always agrees, is shown).
function showQuickAnswer(cleared) {
  // Changed since it was asked (the answer is on what it was), or the whole verdict on this stage
  // is shown already.
  if (verdictAsked || model.replaced === verdictReplaced) return;
  setData('verdict', 'state', cleared ? 'quick-clear' : 'quick-blocked');
  setText('verdict-title', cleared ? 'Can be cleared' : 'Cannot be cleared');
  setText('verdict-detail', cleared ? 'finding the route and its jumps…' : 'finding where it ends…');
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
  jumpList.show(verdict);
}
