// Two figures of a player's link and battery, each beside the build before (CAGE_WEB_BEFORE=DIR):
// - Slow 3G (Chromium DevTools' preset as puppeteer copies it), cold cache: after the title has
//   shown, Enter on ステージ1 to the first run frame, and how often the canvas was black meanwhile;
// - the main-thread time per second the title and the stage select cost while they stand still
//   (DevTools' TaskDuration over 3 s).
// Run by bench.mjs; alone: node tests/web/rest_bench.mjs (after scripts/web).
import path from 'node:path';
import {fileURLToPath} from 'node:url';

import {PredefinedNetworkConditions} from 'puppeteer-core';

import {launchChromium} from './browser.mjs';
import {repo} from './desktop.mjs';
import {startServer} from './static_server.mjs';

export const kRestBudget = {slow3gRunStartMs: 1500, stillScreenMsPerSecond: 10};

// Watches, from the page's start: scene lines as they print, and whether sampled points of the
// canvas are all black, every 20 ms.
function watchPage() {
  window.benchScenes = {};
  window.benchBlackSamples = 0;
  window.benchSamples = 0;
  const log = console.log.bind(console);
  console.log = (line, ...rest) => {
    const scene = /^\d+,(Scene\w+)$/.exec(String(line));
    if (scene && !(scene[1] in window.benchScenes)) window.benchScenes[scene[1]] = performance.now();
    log(line, ...rest);
  };
  setInterval(() => {
    const canvas = document.getElementById('screen');
    if (!window.benchWatchBlack || !canvas) return;
    const ctx = canvas.getContext('2d');
    let black = true;
    for (let i = 1; i < 8 && black; ++i) {
      const [r, g, b] = ctx.getImageData(i * 80, i * 60, 1, 1).data;
      if (r + g + b > 0) black = false;
    }
    ++window.benchSamples;
    if (black) ++window.benchBlackSamples;
  }, 20);
}

const waitFor = (page, test, timeout = 120000) => page.waitForFunction(test, {timeout, polling: 20});

async function slowLinkRunStart(browser, root) {
  const server = await startServer({root});
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport({width: 640, height: 480});
    await page.emulateNetworkConditions(PredefinedNetworkConditions['Slow 3G']);
    await page.evaluateOnNewDocument(watchPage);
    await page.goto(`${server.url}index.html?lines`);
    await waitFor(page, () => window.cageFirstFrameMs !== undefined);
    await page.keyboard.press('Enter');
    await waitFor(page, () => 'SceneStageSelect' in window.benchScenes);
    await new Promise((resolve) => setTimeout(resolve, 300));
    await page.evaluate(() => {
      window.benchWatchBlack = true;
    });
    const pressed = await page.evaluate(() => performance.now());
    await page.keyboard.press('Enter');
    // The first run frame: the first frame whose picture is new once the run's scene has begun.
    await waitFor(page, () => 'SceneStage1' in window.benchScenes);
    const firstRunFrame = await page.evaluate(() => window.benchScenes.SceneStage1);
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
    await page.evaluateOnNewDocument(watchPage);
    await page.goto(`${server.url}index.html?lines`);
    await waitFor(page, () => window.cageFirstFrameMs !== undefined);
    const cdp = await page.createCDPSession();
    await cdp.send('Performance.enable');
    const taskSeconds = async () => (await cdp.send('Performance.getMetrics')).metrics
        .find((m) => m.name === 'TaskDuration').value;
    const measure = async () => {
      await new Promise((resolve) => setTimeout(resolve, 1000));  // settled
      const from = await taskSeconds();
      const start = Date.now();
      await new Promise((resolve) => setTimeout(resolve, 3000));
      return (await taskSeconds() - from) * 1000 / ((Date.now() - start) / 1000);
    };
    const title = await measure();
    await page.keyboard.press('Enter');
    await waitFor(page, () => 'SceneStageSelect' in window.benchScenes);
    const select = await measure();
    return {title, select};
  } finally {
    await page.close();
    await server.close();
  }
}

// `report(name, value, budget, unit)` prints a figure against its budget.
export async function benchLinksAndRest({browser, site, before, report}) {
  const builds = [['now', site], ...(before ? [['before', before]] : [])];
  const slow = {};
  const still = {};
  for (const [name, root] of builds) {
    slow[name] = await slowLinkRunStart(browser, root);
    still[name] = await stillScreenCost(browser, root);
  }
  const c = PredefinedNetworkConditions['Slow 3G'];
  console.log(`  Slow 3G as puppeteer copies DevTools' preset: ${c.latency} ms latency, ` +
              `${(c.download * 8 / 1000).toFixed(0)} kbit/s down`);
  report('Slow 3G: Enter on ステージ1 → first run frame', slow.now.ms, kRestBudget.slow3gRunStartMs, 'ms');
  for (const [name, figures] of Object.entries(slow)) {
    console.log(`    ${name}: ${figures.ms.toFixed(0)} ms, canvas black in ${figures.black} of ` +
                `${figures.samples} samples meanwhile`);
  }
  report('title: main thread per second', still.now.title, kRestBudget.stillScreenMsPerSecond, 'ms');
  report('stage select: main thread per second', still.now.select, kRestBudget.stillScreenMsPerSecond,
         'ms');
  if (still.before) {
    console.log(`    before: title ${still.before.title.toFixed(1)} ms, stage select ` +
                `${still.before.select.toFixed(1)} ms per second`);
  }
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
