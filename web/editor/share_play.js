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

// Esc inside the game (which has the keyboard while it plays) comes back too.
$('play-frame').addEventListener('load', () => {
  const inner = $('play-frame').contentWindow;
  inner?.addEventListener('keydown', (event) => {
    if (event.key === 'Escape') closePlay();
  });
});

// From the start, or from a course column (a number).
export async function play(fromColumn) {
  const code = await linkCode(model.text());
  const frame = $('play-frame');
  frame.src = stageLink('index.html', code, fromColumn);
  $('play').hidden = false;
  frame.focus();
}

export function closePlay() {
  const frame = $('play-frame');
  frame.src = 'about:blank';
  $('play').hidden = true;
  $('zoomed').focus();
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
