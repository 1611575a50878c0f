// `scripts/web serve` as the README gives it: from the repository's top folder, serving the
// relative folder build/web. The page and the game's WebAssembly come back with their types.
import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import {once} from 'node:events';
import {after, describe, it} from 'node:test';

import {repo} from '../support/web/desktop.mjs';

let served;

after(() => {
  served?.kill();
});

// Starts `scripts/web serve 0` (any free port) and resolves to the URL it prints.
async function serve() {
  served = spawn('scripts/web', ['serve', '0'], {cwd: repo, stdio: ['ignore', 'pipe', 'inherit']});
  let printed = '';
  for await (const chunk of served.stdout) {
    printed += chunk;
    const match = /served at (http:\S+)/.exec(printed);
    if (match) return match[1];
  }
  throw new Error(`scripts/web serve ended without a URL: ${printed}`);
}

describe('scripts/web serve', () => {
  it('serves the page and the game from build/web', async () => {
    const url = await serve();
    for (const [file, type] of [['', 'text/html; charset=utf-8'],
                                ['index.html', 'text/html; charset=utf-8'],
                                ['cagerunner.wasm', 'application/wasm'],
                                ['cagerunner-page.js', 'text/javascript']]) {
      const response = await fetch(url + file);
      assert.equal(response.status, 200, file);
      assert.equal(response.headers.get('content-type'), type, file);
      assert.ok((await response.arrayBuffer()).byteLength > 0, file);
    }
    // Validators, so that asking again costs nothing, and text compressed.
    const answers = [
      ['index.html', {}, 200, 'gzip'],
      ['cagerunner.wasm', {}, 200, 'gzip'],
      ['icons/icon-192.png', {}, 200, null],
      ['index.html', {'Accept-Encoding': 'identity'}, 200, null],
    ];
    const first = await fetch(url + 'cagerunner-page.js');
    const tag = first.headers.get('etag');
    const modified = first.headers.get('last-modified');
    assert.ok(tag && modified, 'validators sent');
    answers.push(['cagerunner-page.js', {'If-None-Match': tag}, 304, null],
                 ['cagerunner-page.js', {'If-Modified-Since': modified}, 304, null],
                 ['cagerunner-page.js', {'If-None-Match': 'W/"other"'}, 200, 'gzip']);
    for (const [file, headers, status, encoding] of answers) {
      // node's fetch inflates for itself; the raw header says what was sent.
      const response = await fetch(url + file, {headers});
      assert.equal(response.status, status, `${file} ${JSON.stringify(headers)}`);
      assert.equal(response.headers.get('content-encoding'), encoding, file);
      if (status === 200) assert.ok((await response.arrayBuffer()).byteLength > 0, file);
    }
    const outside = await fetch(url + '..%2f..%2fCMakeLists.txt');
    assert.notEqual(outside.status, 200);
    served.kill();
    await once(served, 'exit');
  });
});
