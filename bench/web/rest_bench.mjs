// Figures of a player's link and battery, each beside the build before (CAGE_WEB_BEFORE=DIR):
// - Fast 4G, cold cache: every byte the server sends from navigation to a game over and the
//   service worker's copy of the site;
// - Slow 3G (Chromium DevTools' preset as puppeteer copies it), cold cache: after the title has
//   shown, Enter on ステージ1 to the first run frame, and how often the canvas was black meanwhile;
// - the main-thread time per second the title and the stage select cost while they stand still
//   (DevTools' TaskDuration over 3 s).
// Run by bench.mjs; alone: node bench/web/rest_bench.mjs (after scripts/web).
import path from 'node:path';
import {fileURLToPath} from 'node:url';

import {PredefinedNetworkConditions} from 'puppeteer-core';

import {launchChromium} from '../../tests/support/web/browser.mjs';
import {repo} from '../../tests/support/web/desktop.mjs';
import {startServer} from '../../web/tools/static_server.mjs';

export const kRestBudget = {slow3gRunStartMs: 1500, stillScreenMsPerSecond: 10, visitBytes: 1.6e6};

// A first visit on Fast 4G, cold cache, from navigation to a game over (Enter, Enter, no jump),
// then until the service worker has kept the site: every byte the server sent (bodies as sent,
// compressed where the server compresses), the worker's included.
async function firstVisitBytes(browser, root) {
  const server = await startServer({root});
  const context = await browser.createBrowserContext();
  try {
    const page = await openToStageSelect(context, server, 'Fast 4G');
    await page.keyboard.press('Enter');
    await waitFor(page, () => 'SceneGameOver' in window.benchScenes);
    // The worker registers 8 s after the title; wait until it is active (or 30 s have passed).
    await page.evaluate(() => Promise.race([
      new Promise((resolve) => setTimeout(resolve, 30000)),
      new Promise((resolve) => setTimeout(resolve, 9000)).then(() => navigator.serviceWorker.ready),
    ]));
    await new Promise((resolve) => setTimeout(resolve, 1000));
    return {total: server.bytesSent(), byPath: server.bytesByPath()};
  } finally {
    await context.close();
    await server.close();
  }
}

// Watches, from the page's start, the scene lines as they print.
function watchScenes() {
  window.benchScenes = {};
  const log = console.log.bind(console);
  console.log = (line, ...rest) => {
    const scene = /^\d+,(Scene\w+)$/.exec(String(line));
    if (scene && !(scene[1] in window.benchScenes)) window.benchScenes[scene[1]] = performance.now();
    log(line, ...rest);
  };
}

// Watches, from the page's start, whether sampled points of the canvas are all black, every 20 ms
// (a timer that costs the page's thread more than a still screen does: not for the still screens'
// figure).
function watchBlack() {
  window.benchBlackSamples = 0;
  window.benchSamples = 0;
  // From benchWatchBlack on: whether the sampled points are all black, and when they first show
  // a picture other than the one shown then and other than black (the first run frame).
  let shownThen = null;
  setInterval(() => {
    const canvas = document.getElementById('screen');
    if (!window.benchWatchBlack || !canvas || window.benchRunShownMs !== undefined) return;
    const ctx = canvas.getContext('2d');
    let black = true;
    let signature = '';
    for (let i = 1; i < 8; ++i) {
      const [r, g, b] = ctx.getImageData(i * 80, i * 60, 1, 1).data;
      if (r + g + b > 0) black = false;
      signature += `${r},${g},${b};`;
    }
    if (shownThen === null) shownThen = signature;
    ++window.benchSamples;
    if (black) ++window.benchBlackSamples;
    if (!black && signature !== shownThen) window.benchRunShownMs = performance.now();
  }, 20);
}

const waitFor = (page, test, timeout = 120000) => page.waitForFunction(test, {timeout, polling: 20});

// A fresh page on the given DevTools network profile, watched from its start, taken from the
// title to the stage select with Enter.
async function openToStageSelect(context, server, network) {
  const page = await context.newPage();
  await page.setViewport({width: 640, height: 480});
  await page.emulateNetworkConditions(PredefinedNetworkConditions[network]);
  await page.evaluateOnNewDocument(watchScenes);
  await page.evaluateOnNewDocument(watchBlack);
  await page.goto(`${server.url}index.html?lines`);
  await waitFor(page, () => window.cageFirstFrameMs !== undefined);
  await page.keyboard.press('Enter');
  await waitFor(page, () => 'SceneStageSelect' in window.benchScenes);
  return page;
}

async function slowLinkRunStart(browser, root) {
  const server = await startServer({root});
  const context = await browser.createBrowserContext();
  try {
    const page = await openToStageSelect(context, server, 'Slow 3G');
    await new Promise((resolve) => setTimeout(resolve, 300));
    await page.evaluate(() => {
      window.benchWatchBlack = true;
    });
    await new Promise((resolve) => setTimeout(resolve, 100));  // the select's picture sampled
    const pressed = await page.evaluate(() => performance.now());
    await page.keyboard.press('Enter');
    // The first run frame: the canvas's first picture after the stage select's that is not black.
    await waitFor(page, () => window.benchRunShownMs !== undefined);
    const firstRunFrame = await page.evaluate(() => window.benchRunShownMs);
    const seen = await page.evaluate(() => ({black: window.benchBlackSamples, samples: window.benchSamples}));
    return {ms: firstRunFrame - pressed, ...seen};
  } finally {
    await context.close();
    await server.close();
  }
}

async function stillScreenCost(browser, root) {
  const server = await startServer({root});
  const page = await browser.newPage();
  try {
    await page.setViewport({width: 640, height: 480});
    await page.evaluateOnNewDocument(watchScenes);
    await page.goto(`${server.url}index.html?lines`);
    await waitFor(page, () => window.cageFirstFrameMs !== undefined);
    const cdp = await page.createCDPSession();
    await cdp.send('Performance.enable');
    const taskSeconds = async () => (await cdp.send('Performance.getMetrics')).metrics
        .find((m) => m.name === 'TaskDuration').value;
    // Frames and frames drawn anew (the latter only where the page counts them).
    const counts = () => page.evaluate(() => [cageGame.frames(), cageGame.pictures?.()]);
    const measure = async (settleMs) => {
      await new Promise((resolve) => setTimeout(resolve, settleMs));
      const from = await taskSeconds();
      const [frames, pictures] = await counts();
      const start = Date.now();
      await new Promise((resolve) => setTimeout(resolve, 3000));
      const ms = (await taskSeconds() - from) * 1000 / ((Date.now() - start) / 1000);
      const [framesAfter, picturesAfter] = await counts();  // null: not counted
      return {ms, frames: framesAfter - frames,
              drawn: pictures == null ? 'all' : picturesAfter - pictures};
    };
    // Past the start's one-time work (pictures and tunes fetched and decoded, the offline copy
    // begun 8 s after the title).
    const title = await measure(12000);
    await page.keyboard.press('Enter');
    await waitFor(page, () => 'SceneStageSelect' in window.benchScenes);
    const select = await measure(1000);
    return {title, select};
  } finally {
    await page.close();
    await server.close();
  }
}

// The same figure for a page doing nothing but ask for every display frame: what the browser and
// this machine cost anyway.
async function emptyPageCost(browser) {
  const page = await browser.newPage();
  try {
    await page.setContent('<canvas></canvas><script>const f = () => requestAnimationFrame(f); f();</script>');
    const cdp = await page.createCDPSession();
    await cdp.send('Performance.enable');
    const taskSeconds = async () => (await cdp.send('Performance.getMetrics')).metrics
        .find((m) => m.name === 'TaskDuration').value;
    await new Promise((resolve) => setTimeout(resolve, 1000));
    const from = await taskSeconds();
    const start = Date.now();
    await new Promise((resolve) => setTimeout(resolve, 3000));
    return (await taskSeconds() - from) * 1000 / ((Date.now() - start) / 1000);
  } finally {
    await page.close();
  }
}

// `report(name, value, budget, unit)` prints a figure against its budget.
export async function benchLinksAndRest({browser, site, before, report}) {
  const builds = [['now', site], ...(before ? [['before', before]] : [])];
  const slow = {};
  const still = {};
  const bytes = {};
  for (const [name, root] of builds) {
    bytes[name] = await firstVisitBytes(browser, root);
    slow[name] = await slowLinkRunStart(browser, root);
    still[name] = await stillScreenCost(browser, root);
  }
  report('Fast 4G: bytes, navigation to game over', bytes.now.total, kRestBudget.visitBytes, 'B');
  if (bytes.before !== undefined) console.log(`    before: ${bytes.before.total} B (served by this server)`);
  // Where they went: every file of more than 10 kB, as sent (compressed where the server does).
  for (const [name, sent] of Object.entries(bytes)) {
    const large = [...sent.byPath].filter(([, n]) => n > 10000).sort((a, b) => b[1] - a[1]);
    console.log(`    ${name}: ` + large.map(([file, n]) => `${file.replace(/^\//, '')} ${n}`).join(', '));
  }
  const c = PredefinedNetworkConditions['Slow 3G'];
  console.log(`  Slow 3G as puppeteer copies DevTools' preset: ${c.latency} ms latency, ` +
              `${(c.download * 8 / 1000).toFixed(0)} kbit/s down`);
  report('Slow 3G: Enter on ステージ1 → first run frame', slow.now.ms, kRestBudget.slow3gRunStartMs, 'ms');
  for (const [name, figures] of Object.entries(slow)) {
    console.log(`    ${name}: ${figures.ms.toFixed(0)} ms, canvas black in ${figures.black} of ` +
                `${figures.samples} samples meanwhile`);
  }
  report('title: main thread per second', still.now.title.ms, kRestBudget.stillScreenMsPerSecond,
         'ms');
  report('stage select: main thread per second', still.now.select.ms,
         kRestBudget.stillScreenMsPerSecond, 'ms');
  for (const [name, figures] of Object.entries(still)) {
    console.log(`    ${name}: title ${figures.title.ms.toFixed(1)} ms (${figures.title.frames} frames, ` +
                `${figures.title.drawn} drawn), stage select ${figures.select.ms.toFixed(1)} ms ` +
                `(${figures.select.frames} frames, ${figures.select.drawn} drawn) per second`);
  }
  console.log(`    a page doing nothing but ask for frames: ${(await emptyPageCost(browser)).toFixed(1)} ` +
              'ms per second');
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const browser = await launchChromium();
  try {
    await benchLinksAndRest({
      browser, site: path.join(repo, 'build/web'), before: process.env.CAGE_WEB_BEFORE,
      report: (name, value, budget, unit) => console.log(
          `${name.padEnd(44)} ${value.toFixed(1).padStart(9)} ${unit} budget ${budget} ${unit} ` +
          `ratio ${(value / budget).toFixed(3)}`),
    });
  } finally {
    await browser.close();
  }
}
