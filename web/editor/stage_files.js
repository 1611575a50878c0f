// Stages in and out: a new empty stage, the four shipped stages, stage files opened (read as the
// game reads them, and a file the game reads otherwise than the editor shows it given the game's
// own verdict on its very bytes, file_verdict.js) and saved.
import {dataUrl, fetchBytes} from '../common/fetch.js';

import {readStage} from './codec.js';
import {$, say} from './elements.js';
import {FileVerdict} from './file_verdict.js';
import {gameFacts} from './game_facts.js';
import {describeReading} from './reading.js';
import {kCells} from './stage_model.js';
import {askWorker, onWorkerAnswer} from './verdict.js';

let model = null;
let fileVerdict = null;

export function useModel(stageModel) {
  model = stageModel;
  fileVerdict = new FileVerdict({ask: askWorker, say, stage: () => model.replaced});
  onWorkerAnswer('file-verdict', (answer) => fileVerdict.answered(answer));
}

export function confirmDiscard() {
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

export async function openShipped(stage) {
  if (!confirmDiscard()) return;
  try {
    const bytes = await fetchBytes(dataUrl(gameFacts.stageFiles[stage - 1]));
    await loadBytes(bytes, `Stage ${stage}`, bytes.length);
  } catch (error) {
    say(`Stage ${stage} could not be loaded: ${error.message}`, 'error');
  }
}

export async function openFile(file) {
  // Only what a stage start reads is read: the first 9000 bytes.
  const bytes = new Uint8Array(await file.slice(0, kCells).arrayBuffer());
  await loadBytes(bytes, file.name, file.size);
}

export function newStage() {
  if (!confirmDiscard()) return;
  model.replace('0'.repeat(kCells), {saved: true});
  say('A new empty stage.');
}

export function saveStage() {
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
