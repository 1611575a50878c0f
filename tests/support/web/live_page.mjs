// The page played as a player plays it (index.html?lines: its own keyboard, touch and pads, with
// the scene lines a keys script prints). Display frames (and the steps of a still picture, which
// the page otherwise takes by the clock) come only when the test shows them, so the test knows
// the frame its input lands in, and plays the same input on the desktop with a keys script.
import {readFile, writeFile} from 'node:fs/promises';
import path from 'node:path';

import {simPlay} from './desktop.mjs';
import {compareFrames} from './frames.mjs';

// Opens the page; `beforeLoad(page)` may set it up first (a fake gamepad, touch emulation);
// `fragment` is given after the address's "#".
export async function openLivePage(browser, serverUrl, {viewport, beforeLoad, fragment = ''} = {}) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  await page.evaluateOnNewDocument(() => {
    const waiting = [];
    let now = 1000;
    window.requestAnimationFrame = (callback) => waiting.push(callback);
    // A still picture's steps, which the page takes by the clock, come with display frames too.
    window.cageStillStep = () => new Promise((resolve) => waiting.push(resolve));
    const gameWaits = async () => {
      while (waiting.length === 0) await new Promise((resolve) => setTimeout(resolve, 0));
    };
    // Shows `count` display frames of a 60 Hz display, each once the game waits for it, and
    // resolves when the game waits for the next one.
    window.showDisplayFrames = async (count) => {
      for (let i = 0; i < count; ++i) {
        await gameWaits();
        now += 1000 / 60;
        waiting.splice(0).forEach((callback) => callback(now));
      }
      await gameWaits();
    };
  });
  if (beforeLoad) await beforeLoad(page);
  const lines = [];
  page.on('console', (message) => lines.push({type: message.type(), text: message.text()}));
  page.on('pageerror', (error) => lines.push({type: 'pageerror', text: String(error)}));
  await page.goto(`${serverUrl}index.html?lines${fragment ? '#' + fragment : ''}`);
  await page.waitForFunction(() => window.cageGame && cageGame.frames() >= 1,
                             {polling: 50});
  await page.evaluate(() => showDisplayFrames(0));
  return {
    page,
    lines,
    // Presented frames so far: input given now is read in frame frame() + 1.
    frame: () => page.evaluate(() => cageGame.frames()),
    show: (count) => page.evaluate((n) => showDisplayFrames(n), count),
    sceneLines: () => lines.filter(({type}) => type === 'log').map(({text}) => text),
    screenshot: () => page.$eval('#screen', (canvas) => canvas.toDataURL('image/png')),
  };
}

// Shows frames until `count` scene lines ending in `,SCENE` have been printed; at most `most`
// frames.
export async function showUntilScene(live, scene, {count = 1, most = 6000} = {}) {
  for (let shown = 0; shown < most; shown += 10) {
    if (live.sceneLines().filter((line) => line.endsWith(',' + scene)).length >= count) return;
    await live.show(10);
  }
  throw new Error(`no ${scene} within ${most} frames`);
}

// The same keys on the desktop, closed after frame `closeAt`, with screenshots of `shots`
// (name -> frame) as data URLs.
export async function playOnDesktop(keys, scratch, name, closeAt, shots = {}) {
  const file = path.join(scratch, `${name}.keys`);
  await writeFile(file, keys.text());
  const shotFiles = Object.fromEntries(
      Object.keys(shots).map((shot) => [shot, path.join(scratch, `${name}-${shot}.png`)]));
  const played = await simPlay(file, [
    '--close-at', String(closeAt),
    ...Object.entries(shots).flatMap(([shot, frame]) => ['--shot', `${frame}=${shotFiles[shot]}`]),
  ]);
  const urls = {};
  for (const [shot, shotFile] of Object.entries(shotFiles)) {
    urls[shot] = 'data:image/png;base64,' + (await readFile(shotFile)).toString('base64');
  }
  return {...played, shots: urls};
}

// Whether two frames look the same within the browser tests' tolerance.
export async function sameFrame(browser, a, b, {hasText = true} = {}) {
  const page = await browser.newPage();
  try {
    return (await compareFrames(page, a, b, {hasText})).outside === 0;
  } finally {
    await page.close();
  }
}
