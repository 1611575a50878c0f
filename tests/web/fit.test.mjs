// The page fills its window by the kit's fit (the same C++ function as the desktop window): the
// canvas keeps the game's 640 x 480 pixels and is shown as the largest 4:3 box the page holds in
// device pixels, sharp only at a whole multiple; a change of pixel ratio alone re-fits it.
import assert from 'node:assert/strict';
import {readFile} from 'node:fs/promises';
import path from 'node:path';
import {describe, it} from 'node:test';

import {repo} from '../support/web/desktop.mjs';
import {useSite} from '../support/web/site_fixture.mjs';
import {startServer} from '../../web/tools/static_server.mjs';

const fixture = useSite();

// The canvas as shown: CSS box in device pixels, its own pixels, and whether it is sharp.
const shown = (page) => page.$eval('#screen', (canvas) => {
  const box = canvas.getBoundingClientRect();
  const ratio = devicePixelRatio;
  return {x: Math.round(box.x * ratio), y: Math.round(box.y * ratio),
          width: Math.round(box.width * ratio), height: Math.round(box.height * ratio),
          pixels: [canvas.width, canvas.height],
          sharp: canvas.style.imageRendering === 'pixelated'};
});

async function openAt(viewport) {
  const page = await fixture.browser.newPage();
  await page.setViewport(viewport);
  await page.goto(fixture.server.url);
  await page.waitForFunction(() => window.cageGame && cageGame.frames() >= 1);
  return page;
}

// Window sizes and where the kit's fit places the game's picture in them, in device pixels.
const kFits = [
    // A maximised fixture.browser on a 1920 x 1080 screen: filled top to bottom, smoothed.
    {width: 1920, height: 950, ratio: 1, expected: {x: 327, y: 0, width: 1266, height: 950}},
    // Twice the game's size in device pixels: sharp.
    {width: 640, height: 480, ratio: 2,
     expected: {x: 0, y: 0, width: 1280, height: 960, sharp: true}},
    {width: 1366, height: 768, ratio: 1, expected: {x: 171, y: 0, width: 1024, height: 768}},
    // A phone upright and on its side, at its pixel ratio of 2 or 3.
    {width: 375, height: 667, ratio: 2, expected: {x: 0, y: 387, width: 750, height: 562}},
    {width: 667, height: 375, ratio: 3, expected: {x: 250, y: 0, width: 1500, height: 1125}},
    {width: 320, height: 200, ratio: 1, expected: {x: 26, y: 0, width: 266, height: 200}},
];

describe('the page fits its window', () => {
  for (const {width, height, ratio, expected} of kFits) {
    it(`${width} x ${height} at pixel ratio ${ratio}`, async () => {
      const page = await openAt({width, height, deviceScaleFactor: ratio});
      const got = await shown(page);
      await page.close();
      // Centring in CSS pixels may round a device pixel either way.
      assert.ok(Math.abs(got.x - expected.x) <= 1 && Math.abs(got.y - expected.y) <= 1,
                JSON.stringify(got));
      assert.deepEqual({width: got.width, height: got.height, pixels: got.pixels, sharp: got.sharp},
                       {width: expected.width, height: expected.height, pixels: [640, 480],
                        sharp: expected.sharp === true});
    });
  }

  it('re-fits when the window changes shape (a phone turned on its side)', async () => {
    const page = await openAt({width: 375, height: 667, deviceScaleFactor: 1});
    await page.setViewport({width: 667, height: 375, deviceScaleFactor: 1});
    await page.waitForFunction(() => document.getElementById('screen').style.width === '500px');
    const {x, ...rest} = await shown(page);
    assert.ok(Math.abs(x - 83) <= 1, `x ${x}`);  // 83.5: centring rounds either way
    assert.deepEqual(rest, {y: 0, width: 500, height: 375, pixels: [640, 480], sharp: false});
    await page.close();
  });

  it('re-fits when only the pixel ratio changes (another screen, page zoom)', async () => {
    const page = await openAt({width: 960, height: 720, deviceScaleFactor: 1});
    assert.deepEqual(await shown(page), {x: 0, y: 0, width: 960, height: 720, pixels: [640, 480],
                                         sharp: false});
    await page.setViewport({width: 960, height: 720, deviceScaleFactor: 2});  // 3 x 640 x 480
    await page.waitForFunction(() => devicePixelRatio === 2);
    await page.waitForFunction(
        () => document.getElementById('screen').style.imageRendering === 'pixelated');
    assert.deepEqual(await shown(page), {x: 0, y: 0, width: 1920, height: 1440,
                                         pixels: [640, 480], sharp: true});
    await page.close();
  });
});

// Before the game runs (here it never does: its WebAssembly is missing), the canvas already has
// the box the game will give it, within a device pixel, so nothing moves when the game starts;
// and it shows the title's backdrop, as the game names it, instead of a black box.
describe('before the game starts', () => {
  it('the canvas has its box and shows the title\'s backdrop', async () => {
    const facts = JSON.parse(await readFile(path.join(repo, 'build/web-cmake/web/game_facts.json'),
                                            'utf8'));
    const server = await startServer({root: path.join(repo, 'build/web'),
                                      hidden: ['/cagerunner.wasm']});
    try {
      for (const {width, height, ratio, expected} of kFits) {
        const page = await fixture.browser.newPage();
        await page.setViewport({width, height, deviceScaleFactor: ratio});
        await page.goto(server.url);
        await page.waitForFunction(() => document.getElementById('status').textContent !== 'Loading…');
        const got = await shown(page);
        const backdrop = await page.$eval('#screen', (canvas) => getComputedStyle(canvas).backgroundImage);
        await page.close();
        for (const side of ['x', 'y', 'width', 'height']) {
          assert.ok(Math.abs(got[side] - expected[side]) <= 1,
                    `${width} x ${height} at ${ratio}: ${JSON.stringify(got)}`);
        }
        assert.ok(decodeURIComponent(backdrop).includes('data/' + facts.titleBackdrop), backdrop);
      }
    } finally {
      await server.close();
    }
  });
});
