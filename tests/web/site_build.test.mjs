// Every file the site is made from is an input of its build, so editing any of them rebuilds
// the site: asked of the build graph itself (ninja -t query), nothing is touched.
import assert from 'node:assert/strict';
import {execFile} from 'node:child_process';
import {readdir} from 'node:fs/promises';
import path from 'node:path';
import {describe, it} from 'node:test';
import {promisify} from 'node:util';

import {repo} from './desktop.mjs';

const run = promisify(execFile);
const buildDir = path.join(repo, 'build/web-cmake');
const site = path.join(repo, 'build/web');

// The inputs ninja lists for one output.
async function inputsOf(output) {
  const {stdout} = await run('ninja', ['-C', buildDir, '-t', 'query', output],
                             {maxBuffer: 1 << 24});
  const lines = stdout.split('\n').map((line) => line.trim());
  return new Set(lines.filter((line) => line.startsWith('/')));
}

async function filesUnder(folder) {
  const entries = await readdir(path.join(repo, folder), {recursive: true, withFileTypes: true});
  return entries.filter((entry) => entry.isFile())
      .map((entry) => path.join(entry.parentPath ?? entry.path, entry.name));
}

describe('the site build', () => {
  it('rebuilds the page, data and fonts when any file they come from changes', async () => {
    const inputs = await inputsOf(path.join(site, 'index.html'));
    const sources = [
      ...await filesUnder('data'),  // fonts.conf included
      ...(await Promise.all(['src/shell', 'src/screens', 'src/course', 'src/run'].map(filesUnder)))
          .flat(),
      path.join(repo, 'src/kit/web/index.html'), path.join(repo, 'src/kit/web/make_site'),
      path.join(repo, 'package-lock.json'),
    ];
    assert.ok(sources.includes(path.join(repo, 'data/fonts.conf')));
    assert.deepEqual(sources.filter((file) => !inputs.has(file)), []);
  });

  it('copies every page module again when it changes', async () => {
    const modules = await readdir(path.join(repo, 'src/kit/web/page'));
    assert.ok(modules.includes('main.js'));
    for (const module of modules) {
      const inputs = await inputsOf(path.join(site, 'page', module));
      assert.ok(inputs.has(path.join(repo, 'src/kit/web/page', module)), module);
    }
  });
});
