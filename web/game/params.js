// The page's whole address, read here only: a stage link in the fragment (#stage=CODE, and
// &from=N to play it from a column) and the test hooks the query may carry. `unpaced` and `shots` serve a keys script only: without one
// they do nothing. What the game needs of it is handed in once, as main's arguments.
import {fetchOk} from '../common/fetch.js';
import {fromColumnOf, stageCodeOf} from '../common/stage_fragment.js';

const params = new URLSearchParams(location.search);

// The text after "stage=" in the fragment, or null. The game decodes it and says when it is
// damaged.
export const stageCode = stageCodeOf(location.hash);
// The column the linked stage is played from (the editor's Play from here), or null. The game
// starts its runs where the solver's route reaches it and says so.
export const fromColumn = fromColumnOf(location.hash);

// `#wait`: the stage editor loaded this page beforehand, to be handed a stage to play from a
// column (window.cageGame.playFromColumn); until then it draws nothing.
export const waitingForEditor = location.hash === '#wait';

// A keys script played instead of the page's input, and the frame after which the window closes.
export const keysScript = params.get('keys');
export const closeAt = Number(params.get('close-at'));
// Test runs: one step per task, not per display frame.
export const unpaced = keysScript !== null && params.has('unpaced');
// Test runs: frames whose pixels are kept as PNG data URLs in window.cageShots.
export const shotFrames = new Set(keysScript === null ? [] :
    (params.get('shots') || '').split(',').filter(Boolean).map(Number));
// Test runs: the page's own input, with the scene lines of a keys script printed.
export const sceneLines = keysScript === null && params.has('lines');
// Benchmarks: the work of each frame is kept.
export const frameTimes = params.has('frame-times');

// The game's arguments (see src/kit/web/page_address.h), the keys script fetched first. Another
// stage link in the address bar of this page starts the game afresh on it.
export async function gameArguments() {
  addEventListener('hashchange', () => location.reload());
  const args = [];
  if (stageCode !== null) args.push('--stage=' + stageCode);
  if (stageCode !== null && fromColumn !== null) args.push('--from=' + fromColumn);
  if (sceneLines) args.push('--lines');
  if (keysScript === null) return args;
  if (Number.isInteger(closeAt) && closeAt > 0) args.push('--close-at=' + closeAt);
  try {
    args.push('--keys=' + await (await fetchOk(keysScript)).text());
  } catch (error) {
    args.push('--keys-unreadable');
    console.error('cannot read the keys script ' + keysScript + ': ' + error.message);
  }
  return args;
}
