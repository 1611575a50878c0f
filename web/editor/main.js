// The stage editor's entry: the stage being drawn and its two views, wired to the live verdict
// (verdict.js) and the jumps' windows (jump_list.js), pointer input (pointer_input.js), stage
// files (stage_files.js), Share and Play (share_play.js), Play from a column (test_from_here.js),
// sections (sections.js) and the shortcuts (shortcuts.js).
import {runnerStart} from './codec.js';
import {CourseView} from './course_view.js';
import {$, say, showSteps} from './elements.js';
import {gameFacts} from './game_facts.js';
import {JumpList} from './jump_list.js';
import {listenToPointers, setTool} from './pointer_input.js';
import {listenToSections} from './sections.js';
import {
  addressLinkDamaged, closePlay, copyField, openLinkFromAddress, play, preloadGame, share,
  useModel as shareModel,
} from './share_play.js';
import {listenToShortcuts} from './shortcuts.js';
import {
  confirmDiscard, newStage, openFile, openShipped, saveStage, useModel as filesModel,
} from './stage_files.js';
import {kCells, StageModel} from './stage_model.js';
import {TestFromHere} from './test_from_here.js';
import {askWorker, onWorkerAnswer, requestVerdict, startVerdicts} from './verdict.js';

const model = new StageModel();
const view = new CourseView(model, $('overview'), $('zoomed'));
const jumpList = new JumpList($('jump-list'), view);
// Tests and benchmarks look in (the game's facts too, to aim at cells where the game draws them).
window.cageEditor = {verdicts: [], model, view, facts: gameFacts};
filesModel(model);
shareModel(model);
const sections = listenToSections({model, view, say});
const testFromHere = new TestFromHere({ask: askWorker, view, say, play});
onWorkerAnswer('start-at', (answer) => testFromHere.answered(answer));
listenToPointers(model, view, {sections, testFromHere, jumpList});
listenToShortcuts(model, view, {sections, testFromHere});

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
$('play-button').onclick = () => play();
$('play-from').onclick = () => testFromHere.startHere();
$('play-close').onclick = closePlay;
$('share-button').onclick = share;
$('share-close').onclick = () => $('share').close();
$('copy-editor').onclick = () => copyField('editor-link');
$('copy-game').onclick = () => copyField('game-link');
$('show-problem').onclick = () => view.verdict && view.showColumn(view.verdict.endColumn);
$('zoom-in').onclick = () => view.zoomAt(1.25, view.zoomed.clientWidth / 2, view.zoomed.clientHeight / 2);
$('zoom-out').onclick = () => view.zoomAt(0.8, view.zoomed.clientWidth / 2, view.zoomed.clientHeight / 2);

addEventListener('beforeunload', (event) => {
  if (!model.unsaved) return;
  event.preventDefault();
  event.returnValue = '';
});

// --- Start ----------------------------------------------------------------------------------------

model.onChange(() => {
  view.draw();
  showSteps(model);
  requestVerdict();
});
addEventListener('resize', () => view.fit());
// Another editor link pasted into the address bar of this page (a damaged one replaces nothing,
// so it is said without asking first).
addEventListener('hashchange', async () => {
  if ((await addressLinkDamaged()) || confirmDiscard()) openLinkFromAddress();
});

startVerdicts(model, view, jumpList);
view.fit();
try {
  view.runnerStart = await runnerStart();
} catch (error) {
  // The editor's WebAssembly did not load: say so instead of leaving the page checking.
  say('The stage editor could not start: ' + (error?.message ?? error) +
      '. Reload the page to try again.', 'error');
  $('verdict-title').textContent = 'No verdict';
  $('verdict-detail').textContent = 'the game\'s code could not be loaded';
  throw error;
}
view.loadPictures();
if (!(await openLinkFromAddress())) model.replace('0'.repeat(kCells), {saved: true});
model.forgetSteps();  // the stage the page opens on is where undo stops
showSteps(model);
document.body.dataset.ready = 'true';
preloadGame();
