// The web backend on its own in headless Chromium: frame pacing on fast displays and on still
// screens, the keyboard (taps, keys kept from the page, release on focus loss) and a missing
// picture.
import assert from 'node:assert/strict';
import {mkdtemp, readFile, rm} from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import {after, before, describe, it} from 'node:test';

import {launchChromium, playPage} from '../support/web/browser.mjs';
import {Keys, repo, solvedStage, toStage} from '../support/web/desktop.mjs';
import {startServer} from '../../web/tools/static_server.mjs';

const site = path.join(repo, 'build/web');
let browser;
let server;
// A keys script that plays stage 1 to its clear (the solver's jumps): a picture that moves in
// every frame for thousands of frames. Its Enter on ステージ1 is at frame `movingFrom`.
let movingKeys;
let movingFrom;

before(async () => {
  server = await startServer({root: site});
  browser = await launchChromium();
  const scratch = await mkdtemp(path.join(os.tmpdir(), 'cagerunner-backend-'));
  try {
    const {space} = await solvedStage(1, scratch);
    const keys = new Keys();
    movingFrom = toStage(keys, 1);
    for (const frame of space) keys.press(movingFrom + frame, 'space');
    movingKeys = encodeURIComponent('data:text/plain,' + keys.text());
  } finally {
    await rm(scratch, {recursive: true, force: true});
  }
});

after(async () => {
  await browser?.close();
  await server?.close();
});

// A page whose display frames come only when the test asks, with timestamps of a display of `hz`:
// the title, or with `moving` a run of stage 1, from its first frames on (a still picture steps
// by the clock, not by display frames).
async function pageWithDisplay(hz, {moving = true} = {}) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument((hz) => {
    const waiting = [];
    let now = 1000;
    window.displayFramesAsked = () => waiting.length;
    window.requestAnimationFrame = (callback) => waiting.push(callback);
    window.showDisplayFrames = async (count) => {
      for (let i = 0; i < count; ++i) {
        // Each frame's callbacks run once the game has asked for the next one.
        while (waiting.length === 0) await new Promise((resolve) => setTimeout(resolve, 0));
        now += 1000 / hz;
        waiting.splice(0).forEach((callback) => callback(now));
      }
    };
  }, hz);
  const lines = [];
  page.on('console', (message) => lines.push(`${message.type()}: ${message.text()}`));
  page.on('pageerror', (error) => lines.push(`pageerror: ${error}`));
  await page.goto(moving ? `${server.url}index.html?keys=${movingKeys}` : server.url);
  // Polled by time: the page's own display frames are the test's.
  await page.waitForFunction(() => window.cageGame && cageGame.frames() >= 1, {polling: 50});
  if (moving) {
    await page.evaluate(async (runFrame) => {
      while (cageGame.frames() < runFrame) await showDisplayFrames(1);
    }, movingFrom + 2);
  }
  return {page, lines};
}

describe('frame pacing', () => {
  const kDisplayFrames = 600;
  for (const {hz, steps} of [
    {hz: 60, steps: kDisplayFrames},          // one step per display frame
    {hz: 120, steps: kDisplayFrames / 2},     // never more than 60 a second
    {hz: 144, steps: kDisplayFrames * 60 / 144},
    {hz: 30, steps: kDisplayFrames},          // a slow display: one step per frame, no bursts
  ]) {
    it(`gives ${steps} game steps for ${kDisplayFrames} frames of a ${hz} Hz display`, async () => {
      const {page, lines} = await pageWithDisplay(hz);
      const first = await page.evaluate(() => cageGame.frames());
      await page.evaluate((n) => showDisplayFrames(n), kDisplayFrames);
      const presented = await page.evaluate(() => cageGame.frames()) - first;
      await page.close();
      assert.ok(Math.abs(presented - steps) <= 2, `${presented} steps, expected ${steps}`);
      // The keys script's scene lines aside, nothing was said.
      assert.deepEqual(lines.filter((line) => !/^log: \d+,/.test(line)), []);
    });
  }

  it('asks for no display frame while the picture stands still, and a key wakes it', async () => {
    const {page, lines} = await pageWithDisplay(60, {moving: false});
    // The title's first two frames are drawn and shown; from then on it is the same picture.
    await page.evaluate(() => showDisplayFrames(2));
    const [first, pictures] = await page.evaluate(() => [cageGame.frames(), cageGame.pictures()]);
    await page.waitForFunction((from) => cageGame.frames() >= from + 30, {polling: 20}, first);
    assert.equal(await page.evaluate(() => displayFramesAsked()), 0);
    assert.equal(await page.evaluate(() => cageGame.pictures()), pictures);
    // Enter: the stage select is drawn, and shown with a display frame.
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => displayFramesAsked() === 1, {polling: 20});
    assert.equal(await page.evaluate(() => cageGame.pictures()), pictures + 1);
    await page.close();
    assert.deepEqual(lines, []);
  });
});

describe('the keyboard', () => {
  const readKey = (page, code) => page.evaluate((code) => {
    const keys = new Int8Array(256);
    cageGame.readKeys(keys);
    return [keys[code], cageGame.keyDown(code)];
  }, code);

  it('counts a tap made between two frames, until the next frame', async () => {
    const {page} = await pageWithDisplay(60);
    await page.keyboard.down('Enter');
    await page.keyboard.up('Enter');
    assert.deepEqual(await readKey(page, 28), [1, 1]);
    await page.evaluate(() => showDisplayFrames(2));
    assert.deepEqual(await readKey(page, 28), [0, 0]);
    await page.close();
  });

  it('maps page keys to the kit codes', async () => {
    const {page} = await pageWithDisplay(60);
    for (const [key, code] of [['Enter', 28], ['Space', 57], ['ArrowUp', 200],
                               ['ArrowDown', 208], ['Escape', 1], ['KeyA', 30],
                               ['ArrowLeft', 203], ['NumpadEnter', 156]]) {
      await page.keyboard.down(key);
      assert.deepEqual(await readKey(page, code), [1, 1], key);
      await page.keyboard.up(key);
    }
    await page.close();
  });

  it('keeps Space and the arrows from the page, and releases held keys when focus is lost',
     async () => {
       const {page} = await pageWithDisplay(60);
       await page.evaluate(() => {
         window.prevented = [];
         addEventListener('keydown', (e) => window.prevented.push([e.code, e.defaultPrevented]));
       });
       for (const key of ['Space', 'ArrowUp', 'ArrowDown', 'PageDown']) {
         await page.keyboard.down(key);
       }
       assert.deepEqual(await page.evaluate(() => window.prevented),
                        [['Space', true], ['ArrowUp', true], ['ArrowDown', true],
                         ['PageDown', true]]);
       await page.evaluate(() => showDisplayFrames(1));
       assert.deepEqual(await readKey(page, 57), [1, 1]);
       await page.evaluate(() => dispatchEvent(new Event('blur')));
       assert.deepEqual(await readKey(page, 57), [0, 0]);
       assert.deepEqual(await readKey(page, 208), [0, 0]);
       await page.close();
     });
});

describe('a missing picture', () => {
  it('is not drawn, says so once on the console, and the game plays on', async () => {
    // The run draws the cage from the build's downscaled copies; without them, from the file.
    const known = JSON.parse(await readFile(path.join(site, 'pictures/pictures.json'), 'utf8'));
    const copies = known['画像/cage.png'].sized.map((sized) => '/pictures/' + sized.file);
    assert.ok(copies.length > 0, 'the build prepares copies of the cage');
    const broken = await startServer({root: site, hidden: ['/data/画像/cage.png', ...copies]});
    const browser2 = browser;
    try {
      const keys = encodeURIComponent('data:text/plain,2 enter\n5 enter\n');
      // The keys script comes from a data: URL here, which fetch reads like a file.
      const {page, lines} = await playPage(
          browser2, `${broken.url}index.html?keys=${keys}&close-at=200&unpaced`);
      await page.close();
      const warnings = lines.filter(({type}) => type === 'warn' || type === 'warning').map(({text}) => text);
      assert.deepEqual(warnings, ['kit: cannot load picture 画像/cage.png: HTTP 404']);
      assert.equal(lines.at(-1).text, 'exit,0');
    } finally {
      await broken.close();
    }
  });
});
