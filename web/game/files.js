// The game's data files, fetched from the site's data/ folder.
import {dataUrl} from '../common/fetch.js';

import {warn} from './log.js';

export {dataUrl};

// The file's bytes, or null when it cannot be read or holds more than `largest` bytes;
// `onFailure(path)` hears of every file that could not be read.
export async function fetchFile(path, largest, onFailure) {
  const failed = () => {
    onFailure(path);
    return null;
  };
  let response;
  try {
    response = await fetch(dataUrl(path));
  } catch (error) {
    warn('cannot open ' + path + ': ' + error.message);
    return failed();
  }
  if (!response.ok) {
    warn('cannot open ' + path + ': HTTP ' + response.status);
    return failed();
  }
  const bytes = new Uint8Array(await response.arrayBuffer());
  if (bytes.length > largest) {
    warn('cannot open ' + path + ': larger than ' + largest + ' bytes');
    return failed();
  }
  return bytes;
}
