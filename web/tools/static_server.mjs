// A static file server for build/web on 127.0.0.1: `node static_server.mjs DIR [PORT]` prints the
// URL to open. Tests start it in-process and may hide files to play a broken installation.
import {createReadStream} from 'node:fs';
import {stat} from 'node:fs/promises';
import {createServer} from 'node:http';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

import {validatedAnswer} from './validated_answer.mjs';

const kTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.json': 'application/json', '.css': 'text/css',
  '.png': 'image/png', '.jpg': 'image/jpeg', '.jpeg': 'image/jpeg', '.JPG': 'image/jpeg',
  '.woff2': 'font/woff2', '.mid': 'audio/midi', '.sf2': 'application/octet-stream',
  '.txt': 'text/plain; charset=utf-8', '.conf': 'application/xml', '.keys': 'text/plain',
  '.webmanifest': 'application/manifest+json', '.opus': 'audio/ogg', '.ogg': 'audio/ogg',
  '.svg': 'image/svg+xml', '.ico': 'image/x-icon', '.webp': 'image/webp',
};

// Serves `root` (and `extra`: URL path -> file, e.g. keys scripts written by a test); `hidden`
// URL paths answer 404. `root` may be relative to the working directory. Resolves to {url,
// close, bytesSent, bytesByPath} (the bodies sent, in all and by URL path).
export async function startServer({root, port = 0, hidden = [], extra = {}} = {}) {
  const top = path.resolve(root);
  const hide = new Set(hidden);
  let bytesSent = 0;
  const bytesByPath = new Map();
  const count = (urlPath, bytes) => {
    bytesSent += bytes;
    bytesByPath.set(urlPath, (bytesByPath.get(urlPath) || 0) + bytes);
  };
  const server = createServer(async (request, response) => {
    let urlPath;
    try {
      urlPath = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    if (urlPath.endsWith('/')) urlPath += 'index.html';
    let file = extra[urlPath];
    if (!file) {
      file = path.join(top, path.normalize(urlPath));
      if (!file.startsWith(top + path.sep)) {
        response.writeHead(403).end();
        return;
      }
    }
    let info = null;
    if (!hide.has(urlPath)) info = await stat(file).catch(() => null);
    if (!info || !info.isFile()) {
      response.writeHead(404, {'Content-Type': 'text/plain'}).end('not found');
      return;
    }
    const type = kTypes[path.extname(file)] || 'application/octet-stream';
    const headers = {
      'Content-Type': type,
      'Cache-Control': 'no-cache',
      // Cross-origin isolation gives the page a fine-grained clock for its frame timings.
      'Cross-Origin-Opener-Policy': 'same-origin',
      'Cross-Origin-Embedder-Policy': 'require-corp',
    };
    const answer = await validatedAnswer(request, file, info, type);
    if (answer.notModified) {
      response.writeHead(304, {...headers, ...answer.headers}).end();
      return;
    }
    if (answer.body) {
      response.writeHead(200, {...headers, ...answer.headers, 'Content-Length': answer.body.length});
      count(urlPath, answer.body.length);
      response.end(answer.body);
      return;
    }
    response.writeHead(200, {...headers, ...answer.headers, 'Content-Length': info.size});
    count(urlPath, info.size);
    createReadStream(file).pipe(response);
  });
  await new Promise((resolve) => server.listen(port, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((resolve) => {
      server.closeAllConnections();
      server.close(resolve);
    }),
    bytesSent: () => bytesSent,
    bytesByPath: () => new Map(bytesByPath),
  };
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const root = process.argv[2] || 'build/web';
  const port = Number(process.argv[3] || 8080);
  const {url} = await startServer({root, port});
  console.log(`Cage Runner is served at ${url} (Ctrl+C stops the server)`);
}
