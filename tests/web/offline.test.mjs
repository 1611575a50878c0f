// The site offline: after one visit its service worker keeps the game's files (and the editor's once
// it is opened), so with no server at all the page plays a stage to game over as the desktop does;
// a rebuilt site replaces the kept one whole, and a site whose files do not match its list never
// replaces it.
import assert from 'node:assert/strict';
import {execFile} from 'node:child_process';
import {appendFile, cp, mkdtemp, readFile, rm, writeFile} from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import {promisify} from 'node:util';
import {after, before, describe, it} from 'node:test';

import {launchChromium} from '../support/web/browser.mjs';
import {framesUntilLost, Keys, repo, simPlay, toStage} from '../support/web/desktop.mjs';
import {startServer} from '../../web/tools/static_server.mjs';

const run = promisify(execFile);
const writeList = (site) => run(path.join(repo, 'web/tools/write_service_worker'), [site]);
const cacheNameOf = async (site) =>
  /"cache": "(cagerunner-[0-9a-f]+)"/.exec(await readFile(path.join(site, 'sw.js'), 'utf8'))[1];

let browser;
let scratch;
let site;

before(async () => {
  scratch = await mkdtemp(path.join(os.tmpdir(), 'cagerunner-offline-test-'));
  site = path.join(scratch, 'site');
  await cp(path.join(repo, 'build/web'), site, {recursive: true});
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  if (scratch) await rm(scratch, {recursive: true, force: true});
});

// The names of the caches the page's origin holds, once its worker has settled.
async function settledCaches(page) {
  return page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    if (registration) {
      await registration.update().catch(() => {});
      while (registration.installing) await new Promise((resolve) => setTimeout(resolve, 50));
    }
    return (await caches.keys()).sort();
  });
}

async function waitForCaches(page, expected) {
  let names = [];
  for (let i = 0; i < 100; ++i) {
    names = await settledCaches(page);
    if (JSON.stringify(names) === JSON.stringify(expected)) break;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  return names;
}

// Paths of the files the site keeps only once they are first used.
const kKeptWhenUsed = /^(editor|stage_editor|licences\/|page\/|common\/)/;

// The game's files a first visit does not need, as the build lists them: the tunes only later
// stages play, and the full-size pictures of the sprites the build made downscaled copies of.
async function laterGameFiles() {
  const tunes = JSON.parse(await readFile(path.join(site, 'music/later.json'), 'utf8'));
  const pictures = JSON.parse(await readFile(path.join(site, 'pictures/pictures.json'), 'utf8'));
  return [...tunes.map((file) => 'music/' + file),
          ...Object.keys(pictures).filter((p) => pictures[p].sized.length > 0).map((p) => 'data/' + p)];
}

// The site's paths of what the worker's cache `name` holds.
async function keptPaths(page, name) {
  return page.evaluate(async (cacheName) => {
    const cache = await caches.open(cacheName);
    return (await cache.keys()).map((request) => decodeURIComponent(new URL(request.url).pathname.slice(1)));
  }, name);
}

describe('offline', () => {
  it('a second visit plays a stage to game over with no server, and a rebuild replaces the site',
     async () => {
       // A keys script that loses stage 1, put into the site as any file a build adds would be.
       const keys = new Keys();
       const gameOver = toStage(keys, 1) + (await framesUntilLost(1)) + 1;
       const closeAt = gameOver + 5;
       const keysFile = path.join(site, 'offline.keys');
       await writeFile(keysFile, keys.text());
       await writeList(site);
       const firstCache = await cacheNameOf(site);

       let server = await startServer({root: site});
       const port = Number(new URL(server.url).port);
       const context = await browser.createBrowserContext();
       const page = await context.newPage();
       try {
         // First visit: the worker keeps the game's own files, not the editor's, the licences
         // or the unbundled modules, which a player of the game never loads.
         await page.goto(server.url);
         await page.waitForFunction(() => window.cageFirstFrameMs !== undefined);
         await page.evaluate(() => navigator.serviceWorker.ready);
         assert.deepEqual(await waitForCaches(page, [firstCache]), [firstCache]);
         const firstKept = await keptPaths(page, firstCache);
         for (const file of ['index.html', 'cagerunner-page.js', 'cagerunner.wasm', 'offline.keys',
                             'data/ステージ/Stage1.txt', 'music/gameover.opus']) {
           assert.ok(firstKept.includes(file), `${file} kept on the first visit`);
         }
         assert.deepEqual(firstKept.filter((file) => kKeptWhenUsed.test(file)), [],
                          'nothing of the editor, the licences or the unbundled modules yet');
         // Nor what the game needs only later: the tunes of later stages and the full-size
         // sprites the page draws from the build's copies. Once used, they are kept.
         const later = await laterGameFiles();
         assert.ok(later.length > 0);
         assert.deepEqual(firstKept.filter((file) => later.includes(file)), [],
                          'nothing a first visit does not need');
         await page.evaluate((file) => fetch(file).then((response) => response.arrayBuffer()),
                             later[0]);
         for (let i = 0; i < 200 && !(await keptPaths(page, firstCache)).includes(later[0]); ++i) {
           await new Promise((resolve) => setTimeout(resolve, 100));
         }
         assert.ok((await keptPaths(page, firstCache)).includes(later[0]), `${later[0]} kept once used`);
         // The editor, once opened, is kept as well: its page, style, bundle, worker and code.
         await page.goto(server.url + 'editor.html');
         const editorFiles = ['editor.html', 'editor/editor.css', 'editor-page.js',
                              'editor/verdict_worker.js', 'stage_editor.js', 'stage_editor.wasm'];
         let editorKept = [];
         for (let i = 0; i < 200; ++i) {
           editorKept = await keptPaths(page, firstCache);
           if (editorFiles.every((file) => editorKept.includes(file))) break;
           await new Promise((resolve) => setTimeout(resolve, 100));
         }
         assert.deepEqual(editorFiles.filter((file) => !editorKept.includes(file)), [],
                          'the editor\'s files kept once used');

         // No server at all: the page, its code, data, fonts, music and the keys script come
         // from the worker's cache, and the game plays as on the desktop.
         await server.close();
         const lines = [];
         let finished;
         const exited = new Promise((resolve) => (finished = resolve));
         const listen = (message) => {
           lines.push(message.text());
           if (/^exit,/.test(message.text())) finished();
         };
         page.on('console', listen);
         await page.goto(`${server.url}index.html?keys=offline.keys&close-at=${closeAt}&unpaced`);
         await exited;
         page.off('console', listen);
         const desktop = await simPlay(keysFile, ['--close-at', String(closeAt)]);
         const gameLines = lines.filter((line) => /^(\d+,Scene\w+|exit,-?\d+)$/.test(line));
         assert.deepEqual(gameLines, desktop.lines);
         assert.ok(gameLines.some((line) => line.endsWith(',SceneGameOver')));
         assert.deepEqual(lines.filter((line) => /^kit: /.test(line)), [], 'every file was there');
         // The tunes stream from the cache too (an audio element asks for byte ranges).
         const tuneSeconds = await page.evaluate(async () => {
           const tune = new Audio('music/gameover.opus');
           await new Promise((resolve, reject) => {
             tune.oncanplaythrough = resolve;
             tune.onerror = () => reject(new Error('media error ' + tune.error.code));
           });
           return tune.duration;
         });
         assert.ok(tuneSeconds > 5, `the game-over tune lasts ${tuneSeconds} s`);

         // A rebuilt site with a changed file: its worker keeps the new site whole, then the
         // old cache goes.
         server = await startServer({root: site, port});
         await appendFile(path.join(site, 'index.html'), '<!-- rebuilt -->\n');
         await writeList(site);
         const secondCache = await cacheNameOf(site);
         assert.notEqual(secondCache, firstCache);
         await page.goto(server.url);
         assert.deepEqual(await waitForCaches(page, [secondCache]), [secondCache]);
         const kept = await page.evaluate(async () =>
           (await (await caches.match('index.html')).text()).includes('<!-- rebuilt -->'));
         assert.ok(kept, 'the changed file is the one kept');

         // A site whose files do not match its list (a file changed after the list was
         // written, as a half-copied upload would be) replaces nothing.
         await appendFile(path.join(site, 'index.html'), '<!-- again -->\n');
         await writeList(site);
         await appendFile(path.join(site, 'data/fonts.conf'), '\n');
         await page.goto(server.url);
         await new Promise((resolve) => setTimeout(resolve, 500));
         assert.deepEqual(await settledCaches(page), [secondCache]);
       } finally {
         await context.close();
         await server.close();
       }
     });
});
