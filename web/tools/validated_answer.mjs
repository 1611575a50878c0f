// What the static server adds to a file's answer: validators (an ETag and Last-Modified, so that a
// browser or the service worker asking again gets "304 Not Modified"), and text compressed with
// gzip when the browser takes it (the page, its code, tables and the WebAssembly).
import {readFile} from 'node:fs/promises';
import {promisify} from 'node:util';
import {gzip} from 'node:zlib';

const gzipped = promisify(gzip);

const kCompressed = /^(text\/|application\/(wasm|json|xml|manifest\+json)|image\/svg)/;
const compressedFiles = new Map();  // file -> {tag, body}: each file compressed once per version

// `info`: the file's fs.Stats. Resolves to {notModified, headers, body}: body, when set, is the
// compressed file to send instead of the file itself.
export async function validatedAnswer(request, file, info, type) {
  const tag = `W/"${info.size.toString(16)}-${Math.floor(info.mtimeMs).toString(16)}"`;
  const modified = new Date(Math.floor(info.mtimeMs / 1000) * 1000);
  const headers = {'ETag': tag, 'Last-Modified': modified.toUTCString()};
  const ifNoneMatch = request.headers['if-none-match'];
  const ifModifiedSince = Date.parse(request.headers['if-modified-since'] || '');
  const fresh = ifNoneMatch !== undefined ?
      ifNoneMatch.split(',').some((t) => t.trim() === tag || t.trim() === '*') :
      !Number.isNaN(ifModifiedSince) && modified.getTime() <= ifModifiedSince;
  if (kCompressed.test(type)) headers['Vary'] = 'Accept-Encoding';
  if (fresh) return {notModified: true, headers};
  if (!kCompressed.test(type) || !/\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
    return {notModified: false, headers};
  }
  let kept = compressedFiles.get(file);
  if (!kept || kept.tag !== tag) {
    kept = {tag, body: await gzipped(await readFile(file))};
    compressedFiles.set(file, kept);
  }
  return {notModified: false, headers: {...headers, 'Content-Encoding': 'gzip'}, body: kept.body};
}
