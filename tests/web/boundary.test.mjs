// The build's check of the calls between the WebAssembly programs and their pages
// (web/tools/write_boundary.mjs against src/kit/web/page_boundary.h): the pages as they are pass, and
// a page missing a call or calling an export with another number of arguments stops the build.
import assert from 'node:assert/strict';
import {execFile} from 'node:child_process';
import {mkdtemp, readdir, readFile, rm, writeFile} from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import {after, before, describe, it} from 'node:test';
import {promisify} from 'node:util';

import {repo} from '../support/web/desktop.mjs';

const run = promisify(execFile);
const tool = path.join(repo, 'web/tools/write_boundary.mjs');
const list = path.join(repo, 'src/kit/web/page_boundary.h');
const kitCalls = path.join(repo, 'web/game/kit_calls.js');
let scratch;

before(async () => {
  scratch = await mkdtemp(path.join(os.tmpdir(), 'cagerunner-boundary-'));
});
after(async () => {
  if (scratch) await rm(scratch, {recursive: true, force: true});
});

async function pageModules() {
  const modules = [];
  for (const folder of ['web/game', 'web/editor', 'web/common']) {
    for (const name of await readdir(path.join(repo, folder))) {
      if (name.endsWith('.js')) modules.push(path.join(repo, folder, name));
    }
  }
  return modules;
}

// Runs the check on the page calls `calls` and the further modules; resolves to its exit status,
// its errors and the library it wrote.
async function check(calls, modules) {
  const library = path.join(scratch, 'library.js');
  try {
    await run(tool, [list, library, calls, ...modules]);
    return {status: 0, errors: '', library: await readFile(library, 'utf8')};
  } catch (error) {
    return {status: error.code, errors: error.stderr, library: ''};
  }
}

describe('the boundary list', () => {
  it('passes the pages as they are and writes the glue of every page call', async () => {
    const {status, errors, library} = await check(kitCalls, await pageModules());
    assert.equal(errors, '');
    assert.equal(status, 0);
    // A call that waits goes through Asyncify, which suspends the game only for a promise (a
    // value returned at once wakes it at once), or, with an answer to copy back, always; texts
    // arrive as strings.
    assert.match(library, /cageweb_load_image: function\(path\) {\s*return Asyncify\.handleSleep\(/);
    assert.match(library, /if \(result instanceof Promise\) result\.then\(wakeUp\);\s*else wakeUp\(result\);/);
    assert.match(library,
                 /cageweb_fetch_file: function\(path, largest, data\) {\s*return Asyncify\.handleAsync\(/);
    assert.match(library, /loadImage\(UTF8ToString\(path\)\)/);
    assert.match(library, /cageweb_say_link_damaged: function\(why\)/);
  });

  for (const {what, edit, file, error} of [
    {what: 'a page call the page lacks', file: 'kit_calls.js',
     edit: (text) => text.replace(/^ {4}readPads,$/m, '    readGamepads: readPads,'),
     error: /no method readPads for cageweb_read_pads/},
    {what: 'an export called with another number of arguments', file: 'codec.js',
     edit: (text) => text.replace("'editor_link_encode', 'string', ['string']",
                                  "'editor_link_encode', 'string', ['string', 'number']"),
     error: /calls editor_link_encode with 2 arguments; page_boundary\.h gives it 1/},
    {what: 'an export the list does not have', file: 'kit_rules.js',
     edit: (text) => text.replace('_cageweb_key_table()', '_cageweb_key_names()'),
     error: /calls cageweb_key_names, which page_boundary\.h does not list/},
  ]) {
    it(`stops the build on ${what}`, async () => {
      const modules = await pageModules();
      const original = modules.find((module) => path.basename(module) === file);
      const changed = path.join(scratch, file);
      const text = await readFile(original, 'utf8');
      assert.notEqual(edit(text), text, 'the edit applies');
      await writeFile(changed, edit(text));
      const calls = file === 'kit_calls.js' ? changed : kitCalls;
      const {status, errors} =
          await check(calls, modules.map((module) => (module === original ? changed : module)));
      assert.equal(status, 1);
      assert.match(errors, error);
    });
  }
});
