// Every file the site is made from is an input of its build, so editing any of them rebuilds
// the site: asked of the build graph itself (ninja -t query), nothing is touched.
import assert from 'node:assert/strict';
import {execFile} from 'node:child_process';
import {readdir} from 'node:fs/promises';
import path from 'node:path';
import {describe, it} from 'node:test';
import {promisify} from 'node:util';

import {repo} from '../support/web/desktop.mjs';

const run = promisify(execFile);
const buildDir = path.join(repo, 'build/web-cmake');
const site = path.join(repo, 'build/web');
// What the bundles are made from, which the site does not ship.
const bundled = path.join(buildDir, 'web/bundled');

// The inputs ninja lists for one output.
async function inputsOf(output) {
  const {stdout} = await run('ninja', ['-C', buildDir, '-t', 'query', output],
                             {maxBuffer: 1 << 24});
  // Everything between "input: RULE" and "outputs:", order-only inputs ("|", "||") aside; files
  // in the build folder are named relative to it.
  const inputs = stdout.split('outputs:')[0].split('\n').slice(2).map((line) => line.trim());
  return new Set(inputs.filter((line) => line && !line.startsWith('|'))
                     .map((line) => path.resolve(buildDir, line)));
}

async function filesUnder(folder) {
  const entries = await readdir(path.join(repo, folder), {recursive: true, withFileTypes: true});
  return entries.filter((entry) => entry.isFile())
      .map((entry) => path.join(entry.parentPath ?? entry.path, entry.name));
}

// The game page's ES modules (web/game/ holds the page itself beside them).
async function gameModules() {
  return (await readdir(path.join(repo, 'web/game'))).filter((name) => name.endsWith('.js'));
}

describe('the site build', () => {
  it('rebuilds the page, data and fonts when any file they come from changes', async () => {
    const inputs = await inputsOf(path.join(site, 'index.html'));
    const sources = [
      ...await filesUnder('data'),  // fonts.conf included
      ...(await Promise.all(['src/scene', 'src/shell', 'src/screens', 'src/course', 'src/run'].map(filesUnder)))
          .flat(),
      path.join(repo, 'web/game/index.html'), path.join(repo, 'web/tools/make_site'),
      path.join(repo, 'package-lock.json'),
      // the music rendered, the pictures prepared, the app manifest and its icon
      ...['tools/render_music', 'tools/prepare_pictures', 'tools/stage_preloads',
        'tools/title_preloads',
        'app/manifest.webmanifest']
          .map((file) => path.join(repo, 'web', file)),
      path.join(repo, 'desktop/icons/cagerunner.svg'),
    ];
    assert.ok(sources.includes(path.join(repo, 'data/fonts.conf')));
    assert.deepEqual(sources.filter((file) => !inputs.has(file)), []);
  });

  it('bundles the page again when any module changes, and lists the site for offline last',
     async () => {
       const bundle = await inputsOf(path.join(site, 'cagerunner-page.js'));
       const modules = await gameModules();
       for (const module of modules) {
         assert.ok(bundle.has(path.join(bundled, 'game', module)), module);
       }
       assert.ok(bundle.has(path.join(bundled, 'cagerunner.js')));
       // The service worker's list runs after every other target, whatever it adds to the site.
       const {stdout} = await run('ninja', ['-C', buildDir, '-t', 'query',
                                         'web/web_service_worker'],
                                  {maxBuffer: 1 << 24});
       for (const target of ['web_site', 'web_page_bundle', 'web_page_modules', 'cagerunner.js']) {
         assert.match(stdout, new RegExp(`\\b${target}\\b`), target);
       }
     });

  it('ships the bundles, not the modules or the game\'s JavaScript they are made from', async () => {
    const shipped = new Set((await filesUnder('build/web')).map((file) => path.relative(site, file)));
    for (const module of await gameModules()) {
      assert.ok(!shipped.has(path.join('page', module)), module);
      assert.ok(!shipped.has(path.join('game', module)), module);
    }
    assert.ok(!shipped.has('cagerunner.js'));
    for (const file of ['cagerunner-page.js', 'cagerunner.wasm', 'editor-page.js']) {
      assert.ok(shipped.has(file), file);
    }
  });

  it('copies every page module again when it changes', async () => {
    const modules = await gameModules();
    assert.ok(modules.includes('main.js'));
    for (const module of modules) {
      const inputs = await inputsOf(path.join(bundled, 'game', module));
      assert.ok(inputs.has(path.join(repo, 'web/game', module)), module);
    }
  });
});
