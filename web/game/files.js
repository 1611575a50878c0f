// The game's data files, fetched from the site's data/ folder.
import {dataUrl, fetchCarried} from '../common/fetch.js';

import {warn} from './log.js';

export {dataUrl};

// The data files other than pictures that the page's head asks for at once (the face table, a
// stage's file, see make_site), taken up as soon as the page runs, so that they are not asked for
// again and the browser sees its early download used.
const early = new Map();  // URL -> promise of the response
for (const link of document.querySelectorAll('link[rel="preload"][as="fetch"]')) {
  const url = new URL(link.href, location.href);
  if (!url.pathname.includes('/data/') || /\.(png|jpe?g)$/i.test(url.pathname)) continue;
  const started = fetch(url.href);
  started.catch(() => {});  // a failure is the taker's to report
  early.set(url.href, started);
}
function fetchOnce(path) {
  const url = new URL(dataUrl(path), location.href).href;
  const started = early.get(url);
  early.delete(url);
  return started || fetchCarried(dataUrl(path));
}

// The file's response, an error naming it unless it is ok (the head's early download taken up
// where there is one).
export async function fetchDataOk(path) {
  const response = await fetchOnce(path);
  if (!response.ok) throw new Error(dataUrl(path) + ' HTTP ' + response.status);
  return response;
}

// The file's bytes, or null when it cannot be read or holds more than `largest` bytes;
// `onFailure(path)` hears of every file that could not be read.
export async function fetchFile(path, largest, onFailure) {
  const failed = () => {
    onFailure(path);
    return null;
  };
  let response;
  try {
    response = await fetchOnce(path);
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
