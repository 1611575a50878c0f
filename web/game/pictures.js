// Pictures: downloaded and decoded by the browser, shared by the handles that loaded the same
// path, kept a while after their last handle goes, and drawn as the desktop draws them.
import {fetchCarried} from '../common/fetch.js';

import {dataUrl} from './files.js';
import {handles, newHandle} from './handles.js';
import {warn} from './log.js';
import {bitmapOf} from './picture_decode.js';
import {areaResize, pixelsOf} from './picture_resize.js';
import {screen} from './screen.js';
import {shrinkOffThread} from './shrink_off_thread.js';

const kCachedSizes = 8;  // sizes kept per picture
const kReleasedPictures = 8;
const kMostPixels = 4096 * 4096;

const pictures = new Map();  // path -> decoded picture, shared by the handles that loaded it
// Pictures no handle holds any more, kept a while: scenes release their pictures and load the
// same again, and a download costs far more than a read from disk.
const released = new Map();

// What the build worked out about the shipped pictures (see prepare_pictures): whether each is
// see-through, and copies of the sprites downscaled to the sizes the run draws them at.
let known = null;
function knownPictures() {
  if (!known) {
    known = fetchCarried('pictures/pictures.json')
        .then((response) => (response.ok ? response.json() : {}))
        .catch(() => ({}));
  }
  return known;
}

// Downloads begun before the game asked for them (url -> promise of the response), each taken
// by the first load that wants it.
const early = new Map();
function fetchOnce(url) {
  const started = early.get(url);
  early.delete(url);
  return started || fetch(url);
}

// Every shipped picture the game has not loaded yet starts downloading while the player looks at
// the title, so the first stage starts without waiting for its pictures one after another. One
// the page must shrink itself is decoded and shrunk as soon as it arrives, away from the page's
// thread, and taken by the scene that first draws it.
export async function prefetchPictures() {
  for (const [path, facts] of Object.entries(await knownPictures())) {
    if (pictures.has(path) || released.has(path) || decodedEarly.has(path)) continue;
    // A picture the build prepared copies of is drawn only from them (see decodePicture).
    const urls = facts.sized.length > 0 ? facts.sized.map((sized) => preparedUrl(sized)) :
                                          [dataUrl(path)];
    for (const url of urls) {
      if (early.has(url)) continue;
      const started = fetch(url);
      started.catch(() => {});  // a failure is the taker's to report
      early.set(url, started);
    }
    if (facts.shrinkInPage?.length > 0) decodedEarly.set(path, decodePicture(path));
  }
}

// Every shipped picture no handle holds, decoded now and kept as if released, so the scene that
// loads it next takes it at once: for a page that waits to be handed a stage to play
// (index.html#wait), whose run should start in the frame after the hand-over, not after its
// pictures have been decoded one after another.
export async function decodeAhead() {
  for (const path of Object.keys(await knownPictures())) {
    if (pictures.has(path) || released.has(path) || decodedEarly.has(path)) continue;
    const picture = await decodePicture(path);
    if (!picture) continue;
    if (pictures.has(path) || released.has(path)) {  // loaded meanwhile
      picture.bitmap?.close();
      continue;
    }
    keepReleased(picture);
  }
}

function preparedUrl(sized) {
  return 'pictures/' + encodeURIComponent(sized.file);
}

async function sha256(bytes) {
  if (!crypto.subtle) return null;  // a page served over plain HTTP from another machine
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(digest, (byte) => byte.toString(16).padStart(2, '0')).join('');
}

// The build's downscaled copies of a picture; none when any cannot be had.
async function preparedSizes(facts) {
  try {
    return await Promise.all(facts.sized.map(async (sized) => {
      const response = await fetchOnce(preparedUrl(sized));
      if (!response.ok) throw new Error('HTTP ' + response.status);
      // Read whole first: a blob taken of a response its early download is still filling was
      // at times cut off (net::ERR_ABORTED), and the full picture fetched and shrunk instead.
      const canvas = await bitmapOf(new Blob([await response.arrayBuffer()]));
      return {width: sized.width, height: sized.height, canvas};
    }));
  } catch {
    return [];  // the page downscales them itself
  }
}

function isPng(bytes) {
  return bytes.length >= 8 && bytes[0] === 0x89 && bytes[1] === 0x50 && bytes[2] === 0x4E &&
      bytes[3] === 0x47;
}
function isJpeg(bytes) {
  return bytes.length >= 3 && bytes[0] === 0xFF && bytes[1] === 0xD8 && bytes[2] === 0xFF;
}

// A picture the build prepared downscaled copies of: the run draws it only at those sizes, so the
// page takes its size and transparency from the build and downloads only the copies (the full
// sprites are 100 times larger). Drawn at another size, the full picture is fetched then.
async function preparedPicture(path) {
  const facts = (await knownPictures())[path];
  if (!facts || facts.sized.length === 0) return null;
  const sized = await preparedSizes(facts);
  if (sized.length === 0) return null;
  return {path, bitmap: null, width: facts.width, height: facts.height,
          seeThrough: facts.seeThrough, users: 0, sized};
}

// The full picture of a prepared one, once it is drawn at a size the build did not prepare.
function fetchFullPicture(picture) {
  if (picture.full) return;
  picture.full = decodePicture(picture.path, {full: true}).then((decoded) => {
    if (decoded) picture.bitmap = decoded.bitmap;
  });
}

async function decodePicture(path, {full = false} = {}) {
  if (!full) {
    const prepared = await preparedPicture(path);
    if (prepared) return prepared;
  }
  let response;
  try {
    response = await fetchOnce(dataUrl(path));
  } catch (error) {
    warn('cannot load picture ' + path + ': ' + error.message);
    return null;
  }
  if (!response.ok) {
    warn('cannot load picture ' + path + ': HTTP ' + response.status);
    return null;
  }
  const bytes = new Uint8Array(await response.arrayBuffer());
  const png = isPng(bytes);
  if (!png && !isJpeg(bytes)) {
    warn('cannot load picture ' + path + ': neither a JPEG nor a PNG picture');
    return null;
  }
  const file = new Blob([bytes]);
  let bitmap;
  try {
    bitmap = await bitmapOf(file);
  } catch (error) {
    warn('cannot load picture ' + path + ': ' + error.message);
    return null;
  }
  if (bitmap.width * bitmap.height > kMostPixels) {
    warn('cannot load picture ' + path + ': the picture is too large (' + bitmap.width +
         ' x ' + bitmap.height + ')');
    bitmap.close();
    return null;
  }
  // The build's facts hold for the very file it looked at, not for another put in its place.
  const facts = (await knownPictures())[path];
  if (facts && facts.sha256 === await sha256(bytes)) {
    const [prepared, shrunk] = await Promise.all([
      preparedSizes(facts), shrinkOffThread(file, facts.shrinkInPage ?? [])]);
    return {path, bitmap, width: bitmap.width, height: bitmap.height,
            seeThrough: facts.seeThrough, users: 0, sized: [...prepared, ...shrunk]};
  }
  let seeThrough = false;
  if (png) {
    const data = pixelsOf(bitmap, bitmap.width, bitmap.height).data;
    for (let i = 3; i < data.length; i += 4) {
      if (data[i] !== 255) {
        seeThrough = true;
        break;
      }
    }
  }
  return {path, bitmap, width: bitmap.width, height: bitmap.height, seeThrough, users: 0,
          sized: []};
}

// Pictures this page's thread has shrunk (benchmarks and tests: none the build foresaw).
let shrunkOnPage = 0;
export const picturesShrunkOnPage = () => shrunkOnPage;

// The picture at a drawn size: itself when drawn at its size or larger (scaled smoothly by the
// canvas), else a downscaled copy made once and kept.
function sizedSource(picture, width, height) {
  for (const sized of picture.sized) {
    if (sized.width === width && sized.height === height) return sized.canvas;
  }
  if (!picture.bitmap) {
    // Until the full picture arrives, the nearest prepared copy stands in.
    fetchFullPicture(picture);
    return picture.sized[0].canvas;
  }
  if (width >= picture.width && height >= picture.height) return picture.bitmap;
  ++shrunkOnPage;
  const canvas = areaResize(picture, width, height);
  if (picture.sized.length === kCachedSizes) picture.sized.shift();
  picture.sized.push({width, height, canvas});
  return canvas;
}

function rightAngle(degrees) {
  const quarter = Math.abs(degrees) % 90;
  return quarter < 1e-6 || 90 - quarter < 1e-6;
}

// The title's pictures, which the page's head asks for first (each link names the game's path):
// decoded as soon as the page runs, while the game's code starts, each taken by the game's first
// load of it (path -> promise of the decoded picture).
const decodedEarly = new Map();
function decodeOnce(path) {
  const started = decodedEarly.get(path);
  decodedEarly.delete(path);
  return started || decodePicture(path);
}

export async function loadImage(path) {
  let picture = pictures.get(path);
  if (!picture && released.has(path)) {
    picture = released.get(path);
    released.delete(path);
    pictures.set(path, picture);
  }
  if (!picture) {
    picture = await decodeOnce(path);
    if (!picture) return -1;
    // Another load of the same path may have finished while this one waited.
    const other = pictures.get(path);
    if (other) {
      if (picture.bitmap) picture.bitmap.close();
      picture = other;
    } else {
      pictures.set(path, picture);
    }
  }
  ++picture.users;
  return newHandle({picture});
}

// A handle of this picture has been released.
export function releasePicture(picture) {
  if (--picture.users !== 0) return;
  pictures.delete(picture.path);
  keepReleased(picture);
}

function keepReleased(picture) {
  released.set(picture.path, picture);
  if (released.size > kReleasedPictures) {
    const oldest = released.keys().next().value;
    released.get(oldest).bitmap?.close();
    released.delete(oldest);
  }
}

export function forgetReleasedPictures() {
  released.forEach((picture) => picture.bitmap?.close());
  released.clear();
}

export function imageSize(handle) {
  const entry = handles.get(handle);
  return entry && entry.picture ? entry.picture : null;
}

export function drawImage(handle, x, y, width, height, transparent, degrees, flip) {
  const entry = handles.get(handle);
  if (!entry || !entry.picture || width <= 0 || height <= 0) return;
  const picture = entry.picture;
  const source = sizedSource(picture, width, height);
  const ctx = screen.ctx;
  const blend = (transparent && picture.seeThrough) || !rightAngle(degrees);
  if (!blend && picture.seeThrough) {
    // Copied, not blended: what is see-through in the picture shows black.
    ctx.fillStyle = '#000';
    ctx.fillRect(x, y, width, height);
  }
  ctx.imageSmoothingEnabled = true;
  ctx.imageSmoothingQuality = 'low';
  if (degrees === 0 && !flip) {
    ctx.drawImage(source, x, y, width, height);
    return;
  }
  ctx.save();
  ctx.translate(x + width / 2, y + height / 2);
  ctx.rotate(degrees * Math.PI / 180);
  if (flip) ctx.scale(-1, 1);
  ctx.drawImage(source, -width / 2, -height / 2, width, height);
  ctx.restore();
}

for (const link of document.querySelectorAll('link[rel="preload"][data-picture]')) {
  const path = link.dataset.picture;
  if (!decodedEarly.has(path)) decodedEarly.set(path, decodePicture(path));
}
