// The page's use of the editor's WebAssembly: stage files read with the game's own reader, and
// stage links made and read by the game's codec.
import createStageEditor from '../stage_editor.js';

import {kCells} from './stage_model.js';

let loadedWasm = null;  // once loaded, for the calls a drawing makes at once
const wasm = createStageEditor().then((loaded) => (loadedWasm = loaded));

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

// The picture the game draws in each cell of `cells` (9000 bytes, 1 for a block), as the game's
// own rule gives it: 0 nothing, 1 a covered block, 2 a surface block. null until the editor's
// WebAssembly has loaded (runnerStart() waits for it).
export function blockPictures(cells) {
  if (!loadedWasm) return null;
  const copy = loadedWasm._malloc(cells.length);
  loadedWasm.HEAPU8.set(cells, copy);
  loadedWasm._editor_block_pictures(copy);
  const pictures = loadedWasm.HEAPU8.slice(copy, copy + cells.length);
  loadedWasm._free(copy);
  return pictures;
}

export async function runnerStart() {
  const [x, y, width, height] =
      (await wasm).ccall('editor_runner_start', 'string', [], []).split(',').map(Number);
  return {x, y, width, height};
}
