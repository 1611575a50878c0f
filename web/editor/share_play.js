// Share and Play: the stage as an editor link and a game link (its code made by the game's
// codec), the game playing the stage in a frame over the editor, and a link in this page's own
// address read back into the editor.
import {stageCodeOf, stageLink} from '../common/stage_fragment.js';

import {linkCode, stageOfLink} from './codec.js';
import {$, say} from './elements.js';

let model = null;

export function useModel(stageModel) {
  model = stageModel;
}

async function links() {
  const code = await linkCode(model.text());
  return {code, editor: stageLink('editor.html', code), game: stageLink('index.html', code)};
}

export async function share() {
  const {editor, game} = await links();
  $('editor-link').value = editor;
  $('game-link').value = game;
  $('share').showModal();
}

export async function copyField(id) {
  const field = $(id);
  field.select();
  try {
    await navigator.clipboard.writeText(field.value);
  } catch {
    document.execCommand('copy');
  }
  say('Link copied.');
}

// Play from here starts in a game page loaded beforehand, waiting at its title in the hidden frame
// (index.html#wait: it draws nothing meanwhile). A game page takes seconds to load; a run from a
// moment the editor's solver has already found starts in the next frame. Loaded once the editor
// is ready, and again a moment after each game is closed.
const kPreloadAfterCloseMs = 1000;
let gameWaiting = false;  // the frame holds a game page at its title, never played
let preloadTimer = 0;

export function preloadGame() {
  clearTimeout(preloadTimer);
  if (!$('play').hidden) return;
  const frame = $('play-frame');
  gameWaiting = false;
  delete frame.dataset.stage;
  delete frame.dataset.from;
  frame.src = new URL('index.html#wait', new URL('.', location.href)).href;
}

// Esc inside the game (which has the keyboard while it plays) comes back too.
$('play-frame').addEventListener('load', () => {
  const frame = $('play-frame');
  const inner = frame.contentWindow;
  gameWaiting = frame.dataset.stage === undefined && frame.src.endsWith('index.html#wait');
  inner?.addEventListener('keydown', (event) => {
    if (event.key === 'Escape') closePlay();
  });
});

// From the start, or from a course column (a number), its runs starting at `moment` of the
// route ({frame, x, y, speedY, landing}, as the editor's solver found it). The frame says what it
// plays in data-stage (the link's code) and data-from (the column).
export async function play(fromColumn, moment = null) {
  clearTimeout(preloadTimer);
  const code = await linkCode(model.text());
  const frame = $('play-frame');
  const waiting = gameWaiting && moment && frame.contentWindow?.cageGame?.playFromColumn;
  gameWaiting = false;
  if (!waiting || !frame.contentWindow.cageGame.playFromColumn(code, fromColumn, moment)) {
    frame.src = stageLink('index.html', code, fromColumn);
  }
  frame.dataset.stage = code;
  if (typeof fromColumn === 'number') frame.dataset.from = String(fromColumn);
  else delete frame.dataset.from;
  $('play').hidden = false;
  frame.focus();
}

export function closePlay() {
  const frame = $('play-frame');
  frame.src = 'about:blank';
  gameWaiting = false;
  $('play').hidden = true;
  $('zoomed').focus();
  clearTimeout(preloadTimer);
  preloadTimer = setTimeout(preloadGame, kPreloadAfterCloseMs);
}

// A link in this page's address that cannot be read (none: false).
export async function addressLinkDamaged() {
  const code = stageCodeOf(location.hash);
  return code !== null && Boolean((await stageOfLink(code)).error);
}

export async function openLinkFromAddress() {
  const code = stageCodeOf(location.hash);
  if (code === null) return false;
  const result = await stageOfLink(code);
  if (result.error) {
    say(`${result.error[0].toUpperCase()}${result.error.slice(1)}. Start from one of the four ` +
        'stages above, or draw a new one.', 'error');
    return false;
  }
  model.replace(result.text, {saved: true});
  say('The stage from the link.');
  return true;
}
