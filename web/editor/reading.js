// What reading a file as the game reads it changed, in one sentence for the page.
import {kCells} from './stage_model.js';

const kZero = 48;
const kOne = 49;

// `bytes`: the first bytes of the file (at most 9000), `totalSize` its whole size, `text` the
// stage the game made of them.
export function describeReading(name, bytes, totalSize, text) {
  let lineBreaks = 0;
  let others = 0;
  for (const byte of bytes) {
    if (byte === 10 || byte === 13) ++lineBreaks;
    else if (byte !== kZero && byte !== kOne) ++others;
  }
  const changes = [];
  if (lineBreaks) changes.push(`${lineBreaks} line break${lineBreaks === 1 ? '' : 's'}`);
  if (others) changes.push(`${others} other character${others === 1 ? '' : 's'}`);
  const notes = [];
  if (changes.length) notes.push(`${changes.join(' and ')} read as cells that are not blocks`);
  if (lineBreaks) notes.push('every line break is a cell to the game, so each one moves the rest of the course on by a cell');
  const plural = (n, word) => `${n} ${word}${n === 1 ? '' : 's'}`;
  if (totalSize > kCells) notes.push(`${plural(totalSize - kCells, 'byte')} after the first ${kCells} ignored`);
  if (bytes.length < kCells) notes.push(`${plural(kCells - bytes.length, 'missing cell')} read as open`);
  const blocks = [...text].filter((c) => c === '1').length;
  return `${name}: ${blocks} blocks.` +
      (notes.length ? ` Read as the game reads it: ${notes.join('; ')}. Save to keep it in the game's exact format.` : '');
}
