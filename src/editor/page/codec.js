// The page's use of the editor's WebAssembly: stage files read with the game's own reader, and
// stage links made and read by the game's codec.
import createStageEditor from '../stage_editor.js';

import {kCells} from './stage_model.js';

const wasm = createStageEditor();

// The stage the game makes of these bytes (the first 9000 of a file: all a stage start reads).
export async function readStage(bytes) {
  const module = await wasm;
  const size = Math.min(bytes.length, kCells);
  const copy = module._malloc(Math.max(1, size));
  module.HEAPU8.set(bytes.subarray(0, size), copy);
  const text = module.ccall('editor_read_stage', 'string', ['number', 'number'], [copy, size]);
  module._free(copy);
  return text;
}

export async function linkCode(text) {
  return (await wasm).ccall('editor_link_encode', 'string', ['string'], [text]);
}

// {text} of a link code, or {error} saying what is wrong with it.
export async function stageOfLink(code) {
  const answer = (await wasm).ccall('editor_link_decode', 'string', ['string'], [code]);
  return answer[0] === '1' ? {text: answer.slice(1)} : {error: answer.slice(1)};
}

export async function runnerStart() {
  const [x, y, width, height] =
      (await wasm).ccall('editor_runner_start', 'string', [], []).split(',').map(Number);
  return {x, y, width, height};
}

// How far apart the game draws the copies of its background picture along the course.
export async function backgroundSpacing() {
  return (await wasm)._editor_background_spacing();
}
