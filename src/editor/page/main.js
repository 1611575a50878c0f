// The stage editor's entry: the stage being drawn, its two views, the tools, files, links, the
// live verdict from the worker, Play and Share.
import {cellAt, CourseView, kCellPitch, kColumnPitch} from './course_view.js';
import {backgroundSpacing, linkCode, readStage, runnerStart, stageOfLink} from './codec.js';
import {EdgeScroll} from './edge_scroll.js';
import {FileVerdict} from './file_verdict.js';
import {JumpList} from './jump_list.js';
import {describeReading} from './reading.js';
import {Sections} from './sections.js';
import {kCells, kColumns, StageModel} from './stage_model.js';
import {TestFromHere} from './test_from_here.js';

const $ = (id) => document.getElementById(id);
const model = new StageModel();
const view = new CourseView(model, $('overview'), $('zoomed'));
const jumpList = new JumpList($('jump-list'), view);
let tool = 'draw';

// --- Notices and the verdict ----------------------------------------------------------------------

// `action`: an optional {label, run} offered as a button after the message.
function say(message, kind = 'info', action = null) {
  const notice = $('notice');
  notice.textContent = message;
  notice.dataset.kind = kind;
  if (action) {
    const button = notice.appendChild(document.createElement('button'));
    button.type = 'button';
    button.textContent = action.label;
    button.onclick = action.run;
  }
}

let generation = 0;
let shownGeneration = -1;
let requestedAt = new Map();
let requestedReplaced = new Map();  // generation -> model.replaced when it was asked for
let verdictReplaced = -1;  // model.replaced of the stage the verdict shown is on
let lastAskedReplaced = -1;  // model.replaced of the stage last asked for
let worker = null;
window.cageEditor = {verdicts: [], model, view};  // tests and benchmarks look in

function startWorker() {
  worker = new Worker(new URL('./verdict_worker.js', import.meta.url), {type: 'module'});
  worker.onerror = sayWorkerFailed;
  worker.onmessage = ({data}) => {
    if (data.type === 'start-at') return testFromHere.answered(data);
    if (data.type === 'file-verdict') return fileVerdict.answered(data);
    if (data.generation !== generation) return;  // an older stage's verdict
    const latency = performance.now() - requestedAt.get(data.generation);
    requestedAt = new Map();
    if (data.type === 'error') {
      $('verdict').textContent = 'No verdict: ' + data.message;
      return;
    }
    shownGeneration = data.generation;
    verdictReplaced = requestedReplaced.get(data.generation);
    requestedReplaced = new Map();
    showVerdict(data.verdict);
    window.cageEditor.verdicts.push({generation: data.generation, latency, shownAt: performance.now(), solveMs: data.ms,
                                     framesSearched: data.framesSearched, verdict: data.verdict});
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
function requestVerdict() {
  // A verdict on another stage says nothing of this one.
  if (model.replaced !== verdictReplaced) {
    $('verdict-title').textContent = 'Checking…';
    $('show-problem').hidden = true;
    view.setVerdict(null);
    jumpList.show(null);
  }
  $('verdict').dataset.state = 'working';
  if (verdictAsked) return;
  verdictAsked = true;
  changedAt = performance.now();
  setTimeout(askVerdict, 0);
}

function askVerdict() {
  verdictAsked = false;
  ++generation;
  requestedAt.set(generation, changedAt);
  $('verdict-detail').textContent = model.replaced !== verdictReplaced ? '' : 'checking…';
  const drop = model.replaced !== lastAskedReplaced;
  lastAskedReplaced = model.replaced;
  requestedReplaced.set(generation, model.replaced);
  worker.postMessage({type: 'solve', generation, cells: model.text(), drop});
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

// --- Drawing --------------------------------------------------------------------------------------

function setTool(name) {
  tool = name;
  for (const button of document.querySelectorAll('[data-tool]')) {
    button.setAttribute('aria-pressed', String(button.dataset.tool === name));
  }
}

// The cells on the line between two cells, so a fast drag leaves no gaps.
function* cellsBetween(a, b) {
  const steps = Math.max(Math.abs(b.column - a.column), Math.abs(b.cell - a.cell), 1);
  for (let i = 0; i <= steps; ++i) {
    yield {column: Math.round(a.column + ((b.column - a.column) * i) / steps),
           cell: Math.round(a.cell + ((b.cell - a.cell) * i) / steps)};
  }
}

const zoomed = $('zoomed');
const pointers = new Map();  // pointerId -> {x, y}
let stroke = null;  // {value, last} while drawing; {pan} while panning
let pinch = null;

// CSS pixels from the corner of the canvas's content box, inside its border, where it draws.
function localPoint(event) {
  const box = zoomed.getBoundingClientRect();
  return {x: event.clientX - box.left - zoomed.clientLeft, y: event.clientY - box.top - zoomed.clientTop};
}

function cellUnder(point) {
  const course = view.coursePoint(point.x, point.y);
  return cellAt(course.x, course.y);
}

zoomed.addEventListener('pointerdown', (event) => {
  zoomed.setPointerCapture(event.pointerId);
  pointers.set(event.pointerId, localPoint(event));
  if (pointers.size === 2) {
    // A second finger: the stroke becomes a pan and pinch.
    if (stroke && stroke.value !== undefined) finishStroke(false);
    const [a, b] = [...pointers.values()];
    pinch = {distance: Math.hypot(a.x - b.x, a.y - b.y), centre: {x: (a.x + b.x) / 2, y: (a.y + b.y) / 2}};
    stroke = null;
    return;
  }
  if (event.button === 1 || event.button === 2 || event.shiftKey) {
    stroke = {pan: localPoint(event)};
    return;
  }
  const onRuler = view.coursePoint(0, localPoint(event).y).y < view.top;
  if (onRuler) {
    const column = Math.floor(view.coursePoint(localPoint(event).x, 0).x / kColumnPitch);
    if (column >= 0 && column < kColumns) testFromHere.start(column);
    return;
  }
  const cell = cellUnder(localPoint(event));
  if (!cell) return;
  const value = model.isBlock(cell.column, cell.cell) ? 0 : 1;
  if (tool === 'columns') {
    stroke = {columns: cell.column};
    sections.select(cell.column, cell.column);
    return;
  }
  if (tool === 'rectangle') {
    stroke = {value, from: cell};
    view.rectangle = {from: cell, to: cell, value};
    view.draw();
    return;
  }
  model.beginStroke();
  stroke = {value, last: cell};
  model.setCell(cell.column, cell.cell, value);
});

zoomed.addEventListener('pointermove', (event) => {
  const point = localPoint(event);
  if (pointers.has(event.pointerId)) pointers.set(event.pointerId, point);
  if (pinch && pointers.size === 2) {
    const [a, b] = [...pointers.values()];
    const distance = Math.hypot(a.x - b.x, a.y - b.y);
    const centre = {x: (a.x + b.x) / 2, y: (a.y + b.y) / 2};
    view.scrollBy((pinch.centre.x - centre.x) / view.scale, (pinch.centre.y - centre.y) / view.scale);
    if (pinch.distance > 0 && distance > 0) view.zoomAt(distance / pinch.distance, centre.x, centre.y);
    pinch = {distance, centre};
    return;
  }
  const cell = cellUnder(point);
  view.hover = cell;
  const jump = stroke ? '' : jumpList.hover(view.coursePoint(point.x, point.y));
  $('where').textContent = jump || (cell ? `column ${cell.column}, cell ${cell.cell}` : '');
  if (!stroke) {
    view.draw();
    return;
  }
  if (stroke.pan) {
    view.scrollBy((stroke.pan.x - point.x) / view.scale, (stroke.pan.y - point.y) / view.scale);
    stroke.pan = point;
  } else {
    reachStroke(point);
    edgeScroll.follow(point);
  }
});

// The drag under way (cells or a rectangle) reaches the cell at a point of the view.
function reachStroke(point) {
  const cell = cellUnder(point);
  if (cell && stroke?.columns !== undefined) {
    sections.select(stroke.columns, cell.column);
  } else if (cell && stroke?.from) {
    view.rectangle.to = cell;
    view.draw();
  } else if (cell && stroke?.last) {
    const {last, value} = stroke;
    model.batch(() => {
      for (const c of cellsBetween(last, cell)) model.setCell(c.column, c.cell, value);
    });
    stroke.last = cell;
  }
}
const edgeScroll = new EdgeScroll(view, reachStroke);

function finishStroke(apply = true) {
  if (stroke && stroke.from && apply && view.rectangle) {
    const {from, to, value} = view.rectangle;
    model.beginStroke();
    model.batch(() => {
      for (let column = Math.min(from.column, to.column); column <= Math.max(from.column, to.column); ++column) {
        for (let cell = Math.min(from.cell, to.cell); cell <= Math.max(from.cell, to.cell); ++cell) {
          model.setCell(column, cell, value);
        }
      }
    });
  }
  view.rectangle = null;
  model.endStroke();
  showSteps();
  stroke = null;
  edgeScroll.stop();
  view.draw();
}

for (const type of ['pointerup', 'pointercancel']) {
  zoomed.addEventListener(type, (event) => {
    pointers.delete(event.pointerId);
    if (pinch) {
      if (pointers.size < 2) pinch = null;
      return;
    }
    finishStroke(type === 'pointerup');
  });
}
zoomed.addEventListener('pointerleave', () => {
  view.hover = null;
  view.draw();
});
zoomed.addEventListener('contextmenu', (event) => event.preventDefault());

zoomed.addEventListener('wheel', (event) => {
  event.preventDefault();
  const point = localPoint(event);
  if (event.ctrlKey || event.metaKey) {
    view.zoomAt(Math.exp(-event.deltaY * 0.002), point.x, point.y);
  } else if (event.altKey) {
    view.scrollBy(0, event.deltaY / view.scale);
  } else {
    const delta = Math.abs(event.deltaX) > Math.abs(event.deltaY) ? event.deltaX : event.deltaY;
    view.scrollBy(delta / view.scale, 0);
  }
}, {passive: false});

// The overview: click or drag to bring that part into the zoomed view.
const overview = $('overview');
function showOverviewPoint(event) {
  const box = overview.getBoundingClientRect();
  const column = ((event.clientX - box.left) / box.width) * kColumns;
  view.showColumn(Math.floor(column));
}
overview.addEventListener('pointerdown', (event) => {
  overview.setPointerCapture(event.pointerId);
  showOverviewPoint(event);
});
overview.addEventListener('pointermove', (event) => {
  if (overview.hasPointerCapture(event.pointerId)) showOverviewPoint(event);
});
overview.addEventListener('wheel', (event) => {
  event.preventDefault();
  view.scrollBy((event.deltaY + event.deltaX) / view.scale, 0);
}, {passive: false});

// --- Stages: new, shipped, files, links ------------------------------------------------------------

function confirmDiscard() {
  return !model.unsaved || confirm('The stage has unsaved changes. Replace it anyway? (Undo brings it back.)');
}

async function loadBytes(bytes, name, totalSize) {
  const text = await readStage(bytes);
  if (text.length !== kCells) {
    say(`${name} could not be read.`, 'error');
    return false;
  }
  model.replace(text, {saved: true});
  const reading = describeReading(name, bytes, totalSize, text);
  say(reading, 'info');
  fileVerdict.check(bytes, text, reading);
  return true;
}

async function openShipped(stage) {
  if (!confirmDiscard()) return;
  const path = 'data/' + ['ステージ', `Stage${stage}.txt`].map(encodeURIComponent).join('/');
  try {
    const response = await fetch(path);
    if (!response.ok) throw new Error('HTTP ' + response.status);
    const bytes = new Uint8Array(await response.arrayBuffer());
    await loadBytes(bytes, `Stage ${stage}`, bytes.length);
  } catch (error) {
    say(`Stage ${stage} could not be loaded: ${error.message}`, 'error');
  }
}

async function openFile(file) {
  // Only what a stage start reads is read: the first 9000 bytes.
  const bytes = new Uint8Array(await file.slice(0, kCells).arrayBuffer());
  await loadBytes(bytes, file.name, file.size);
}

function newStage() {
  if (!confirmDiscard()) return;
  model.replace('0'.repeat(kCells), {saved: true});
  say('A new empty stage.');
}

function saveStage() {
  const blob = new Blob([model.text()], {type: 'text/plain'});
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = 'stage.txt';
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  model.markSaved();
  $('unsaved').hidden = true;
  say('Saved as stage.txt (9000 characters 0 and 1, as the game reads them).');
}

async function links() {
  const code = await linkCode(model.text());
  const base = new URL('.', location.href);
  return {code, editor: new URL('editor.html#stage=' + code, base).href,
          game: new URL('index.html#stage=' + code, base).href};
}

async function share() {
  const {editor, game} = await links();
  $('editor-link').value = editor;
  $('game-link').value = game;
  $('share').showModal();
}

async function copyField(id) {
  const field = $(id);
  field.select();
  try {
    await navigator.clipboard.writeText(field.value);
  } catch {
    document.execCommand('copy');
  }
  say('Link copied.');
}

// Esc inside the game (which has the keyboard while it plays) comes back too.
$('play-frame').addEventListener('load', () => {
  const inner = $('play-frame').contentWindow;
  inner?.addEventListener('keydown', (event) => {
    if (event.key === 'Escape') closePlay();
  });
});

// From the start, or from a course column (a number).
async function play(fromColumn) {
  const {game} = await links();
  const frame = $('play-frame');
  frame.src = typeof fromColumn === 'number' ? `${game}&from=${fromColumn}` : game;
  $('play').hidden = false;
  frame.focus();
}

function closePlay() {
  const frame = $('play-frame');
  frame.src = 'about:blank';
  $('play').hidden = true;
  zoomed.focus();
}

async function openLinkFromAddress() {
  const match = /^#(?:.*&)?stage=([^&]*)/.exec(location.hash);
  if (!match) return false;
  const result = await stageOfLink(match[1].slice(0, 4097));
  if (result.error) {
    say(`${result.error[0].toUpperCase()}${result.error.slice(1)}. Start from one of the four ` +
        'stages above, or draw a new one.', 'error');
    return false;
  }
  model.replace(result.text, {saved: true});
  say('The stage from the link.');
  return true;
}

const sections = new Sections({model, view, say});
// Columns through the system clipboard: Ctrl+X, Ctrl+C, Ctrl+V with a selection.
for (const type of ['copy', 'cut']) {
  document.addEventListener(type, (event) => {
    if (!sections.selection || event.target.tagName === 'INPUT' || !$('play').hidden) return;
    event.preventDefault();
    event.clipboardData.setData('text/plain', type === 'cut' ? sections.cut() : sections.copyText());
  });
}
document.addEventListener('paste', (event) => {
  if (event.target.tagName === 'INPUT' || !$('play').hidden) return;
  event.preventDefault();
  sections.paste(event.clipboardData.getData('text/plain'));
});
// The buttons, which cannot always reach the clipboard: what they copy is also held here.
async function pasteButton() {
  let text = null;
  try {
    text = await navigator.clipboard.readText();
  } catch {
    // no permission: the columns copied in this page
  }
  sections.paste(text);
}
$('section-cut').onclick = () => navigator.clipboard?.writeText(sections.cut() ?? '').catch(() => {});
$('section-copy').onclick = () => navigator.clipboard?.writeText(sections.copyText() ?? '').catch(() => {});
$('section-paste').onclick = pasteButton;
$('section-insert').onclick = () => sections.insertEmpty();
$('section-delete').onclick = () => sections.deleteColumns();

const fileVerdict = new FileVerdict({ask: (message) => worker.postMessage(message), say,
                                     stage: () => model.replaced});
const testFromHere = new TestFromHere({ask: (message) => worker.postMessage(message), view, say,
                                       play});
// The column under the pointer, else the one last played from, else the middle of the view.
function columnToTest() {
  if (view.hover) return view.hover.column;
  if (view.testColumn !== null) return view.testColumn;
  return Math.min(kColumns - 1, Math.floor((view.left + view.viewWidth() / 2) / kColumnPitch));
}

// --- Buttons and keys -----------------------------------------------------------------------------

$('new').onclick = newStage;
for (const button of document.querySelectorAll('[data-stage]')) {
  button.onclick = () => openShipped(Number(button.dataset.stage));
}
$('open').onclick = () => $('file').click();
$('file').onchange = () => {
  const file = $('file').files[0];
  $('file').value = '';
  if (file && confirmDiscard()) openFile(file);
};
$('save').onclick = saveStage;
$('undo').onclick = () => model.undo();
$('redo').onclick = () => model.redo();
for (const button of document.querySelectorAll('[data-tool]')) {
  button.onclick = () => setTool(button.dataset.tool);
}
$('play-button').onclick = play;
$('play-from').onclick = () => testFromHere.start(columnToTest());
$('play-close').onclick = closePlay;
$('share-button').onclick = share;
$('share-close').onclick = () => $('share').close();
$('copy-editor').onclick = () => copyField('editor-link');
$('copy-game').onclick = () => copyField('game-link');
$('show-problem').onclick = () => view.verdict && view.showColumn(view.verdict.endColumn);
$('zoom-in').onclick = () => view.zoomAt(1.25, view.zoomed.clientWidth / 2, view.zoomed.clientHeight / 2);
$('zoom-out').onclick = () => view.zoomAt(0.8, view.zoomed.clientWidth / 2, view.zoomed.clientHeight / 2);

document.addEventListener('keydown', (event) => {
  if (!$('play').hidden) {
    if (event.key === 'Escape') closePlay();
    return;
  }
  if ($('share').open || event.target.tagName === 'INPUT') return;
  const ctrl = event.ctrlKey || event.metaKey;
  const key = event.key.toLowerCase();
  const page = view.viewWidth() * 0.8;
  const actions = {
    // A drag under way ends first: it is one step, and the rest of it draws nothing.
    'ctrl+z': () => { finishStroke(); model.undo(); },
    'ctrl+shift+z': () => { finishStroke(); model.redo(); },
    'ctrl+y': () => { finishStroke(); model.redo(); },
    'escape': () => (stroke?.from ? finishStroke(false) : sections.clear()),
    's': () => setTool('columns'),
    'insert': () => sections.insertEmpty(),
    'delete': () => sections.deleteColumns(),
    'ctrl+s': saveStage,
    'ctrl+o': () => $('file').click(),
    'd': () => setTool('draw'),
    'r': () => setTool('rectangle'),
    'p': play,
    't': () => testFromHere.start(columnToTest()),
    'arrowleft': () => view.scrollBy(-kColumnPitch),
    'arrowright': () => view.scrollBy(kColumnPitch),
    'arrowup': () => view.scrollBy(0, -2 * kCellPitch),
    'arrowdown': () => view.scrollBy(0, 2 * kCellPitch),
    'shift+arrowleft': () => view.scrollBy(-page),
    'shift+arrowright': () => view.scrollBy(page),
    'pageup': () => view.scrollBy(-page),
    'pagedown': () => view.scrollBy(page),
    'home': () => view.showColumn(0),
    'end': () => view.showColumn(kColumns - 1),
    '+': () => view.zoomAt(1.25, zoomed.clientWidth / 2, zoomed.clientHeight / 2),
    '=': () => view.zoomAt(1.25, zoomed.clientWidth / 2, zoomed.clientHeight / 2),
    '-': () => view.zoomAt(0.8, zoomed.clientWidth / 2, zoomed.clientHeight / 2),
  };
  // Shift on its own only types another sign ("+"); with Ctrl or a named key it is part of the key.
  const shifted = event.shiftKey && (ctrl || key.length > 1);
  const name = (ctrl ? 'ctrl+' : '') + (shifted ? 'shift+' : '') + key;
  const action = actions[name];
  if (!action) return;
  event.preventDefault();
  action();
});

addEventListener('beforeunload', (event) => {
  if (!model.unsaved) return;
  event.preventDefault();
  event.returnValue = '';
});

// --- Start ----------------------------------------------------------------------------------------

// Undo, redo and "unsaved changes" as the steps stand (a stroke becomes a step when it ends).
function showSteps() {
  $('undo').disabled = model.undoSteps.length === 0;
  $('redo').disabled = model.redoSteps.length === 0;
  $('unsaved').hidden = !model.unsaved;
}

model.onChange(() => {
  view.draw();
  showSteps();
  requestVerdict();
});
addEventListener('resize', () => view.fit());
// Another editor link pasted into the address bar of this page.
addEventListener('hashchange', async () => {
  const match = /^#(?:.*&)?stage=([^&]*)/.exec(location.hash);
  const damaged = match && (await stageOfLink(match[1].slice(0, 4097))).error;
  if (damaged || confirmDiscard()) openLinkFromAddress();
});

startWorker();
view.fit();
view.runnerStart = await runnerStart();
view.backgroundSpacing = await backgroundSpacing();
view.loadPictures();
if (!(await openLinkFromAddress())) model.replace('0'.repeat(kCells), {saved: true});
model.forgetSteps();  // the stage the page opens on is where undo stops
showSteps();
document.body.dataset.ready = 'true';
