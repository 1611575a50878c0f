// The run's sprites are drawn only from the downscaled copies the build prepares of them
// (web/tools/prepare_pictures); the build's last step checks every copy and every picture they
// are made from against the hashes pictures.json was written for, so a stale or altered copy
// stops the build (web/tools/check_prepared_pictures), on a copy of the built site.
import assert from 'node:assert/strict';
import {execFile} from 'node:child_process';
import {appendFile, copyFile, cp, mkdtemp, readFile, rm} from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import {after, before, describe, it} from 'node:test';
import {promisify} from 'node:util';

import {repo} from '../support/web/desktop.mjs';

const run = promisify(execFile);
const site = path.join(repo, 'build/web');
const check = path.join(repo, 'web/tools/check_prepared_pictures');
let scratch;
let known;

before(async () => {
  scratch = await mkdtemp(path.join(os.tmpdir(), 'cagerunner-pictures-'));
  known = JSON.parse(await readFile(path.join(site, 'pictures/pictures.json'), 'utf8'));
});

after(async () => {
  await rm(scratch, {recursive: true, force: true});
});

// A copy of the site's pictures and data, changed by `spoil(folder)`; what the check says of it.
async function checked(name, spoil) {
  const folder = path.join(scratch, name);
  await cp(path.join(site, 'pictures'), path.join(folder, 'pictures'), {recursive: true});
  await cp(path.join(site, 'data'), path.join(folder, 'data'), {recursive: true});
  await spoil(folder);
  try {
    await run(check, [folder]);
    return {failed: false, said: ''};
  } catch (error) {
    return {failed: true, said: error.stderr};
  }
}

describe('the prepared pictures', () => {
  it('are checked against what they were made from', async () => {
    const [sprite, facts] = Object.entries(known).find(([, entry]) => entry.sized.length > 0);
    const copy = facts.sized[0].file;
    const other = Object.keys(known).find((p) => p !== sprite && p.endsWith(path.extname(sprite)));
    assert.ok(other, 'another picture of the same kind to put in its place');
    for (const {name, spoil, says} of [
      {name: 'as built', spoil: async () => {}, says: null},
      {name: 'a copy altered', says: `pictures/${copy} is not the copy the build made`,
       spoil: (folder) => appendFile(path.join(folder, 'pictures', copy), 'x')},
      {name: 'a stale copy: its picture replaced', says: `data/${sprite} is not the picture`,
       spoil: (folder) => copyFile(path.join(folder, 'data', other), path.join(folder, 'data', sprite))},
      {name: 'a copy missing', says: `pictures/${copy} is missing`,
       spoil: (folder) => rm(path.join(folder, 'pictures', copy))},
    ]) {
      const {failed, said} = await checked(name.replace(/\W+/g, '-'), spoil);
      assert.equal(failed, says !== null, `${name}: ${said}`);
      if (says) assert.ok(said.includes(says), `${name}: ${said}`);
    }
  });
});
