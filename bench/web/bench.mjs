// The browser build against its budgets, as ratios (measured / budget; at most 1 is within):
// the bytes of build/web; the title on a phone's link (Fast 4G, cold cache) as a player opens the
// page, five times; a first visit on that link playing a keys script: the time from navigation to
// the first title frame, how long after the run starts its music is heard (each key pressed as soon as its
// screen shows), and the longest main-thread task from the title to the game-over screen; the median work of a run frame in the page, and the JS heap and wasm memory
// over 200 retries; a player's link and battery (rest_bench.mjs) and Lighthouse's mobile audit
// (audit_bench.mjs).
// The first visit is measured beside the figures of the build before the music was rendered
// ahead of time (kBefore), or beside another build's site in one run with CAGE_WEB_BEFORE=DIR.
// Usage: node bench/web/bench.mjs   (after scripts/web; scripts/web bench does both)
import {mkdtemp, readdir, rm, stat, writeFile} from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';

import {PredefinedNetworkConditions} from 'puppeteer-core';

import {launchChromium} from '../../tests/support/web/browser.mjs';
import {analyseSpeakers} from '../../tests/support/web/speakers.mjs';
import {framesUntilLost, Keys, repo, solvedStage, toStage} from '../../tests/support/web/desktop.mjs';
import {benchAudit} from './audit_bench.mjs';
import {benchBefore, benchEditor} from './editor_bench.mjs';
import {benchLinksAndRest} from './rest_bench.mjs';
import {startServer} from '../../web/tools/static_server.mjs';

const kBudget = {
  transferBytes: 3e6, firstFrameMs: 2000, runFrameMs: 4, memoryGrowth: 0.05,
  phoneFirstFrameMs: 1000, musicAfterRunStartMs: 1500, longestTaskMs: 50, playerTitleMs: 1000,
};
// The first visit on Fast 4G as the site played before (music through FluidSynth in WebAssembly
// with the whole SoundFont, pictures examined in the page), measured on 2026-12-14 with
// CAGE_WEB_BEFORE set to a build of that site.
const kBefore = {
  date: '2026-12-14', transferBytes: 7340530, phoneFirstFrameMs: 1911, musicAfterRunStartMs: 6870,
  longestTaskMs: 62, longTasks: 1,
};
const kRetries = 200;
const site = path.join(repo, 'build/web');

function report(name, value, budget, unit) {
  const ratio = value / budget;
  console.log(`${name.padEnd(34)} ${value.toFixed(unit === 'B' ? 0 : 3).padStart(12)} ${unit.padEnd(2)}` +
              ` budget ${String(budget).padStart(9)} ${unit.padEnd(2)} ratio ${ratio.toFixed(3)}` +
              (ratio <= 1 ? '' : '  OVER BUDGET'));
}

async function filesUnder(dir, root = dir) {
  const out = [];
  for (const entry of await readdir(dir, {withFileTypes: true})) {
    const full = path.join(dir, entry.name);
    if (entry.isDirectory()) out.push(...await filesUnder(full, root));
    else out.push({file: path.relative(root, full), bytes: (await stat(full)).size});
  }
  return out;
}

// In the page before anything of it runs (no evaluate, which would count as a user gesture):
// the long tasks, the scene lines' times, and when the speakers' analysers (analyseSpeakers)
// first hear the music.
function instrumentPage() {
  window.benchLongTasks = [];
  new PerformanceObserver((list) => {
    for (const task of list.getEntries()) {
      window.benchLongTasks.push({start: task.startTime, duration: task.duration});
    }
  }).observe({type: 'longtask', buffered: true});
  window.benchScenes = {};
  const log = console.log.bind(console);
  console.log = (line, ...rest) => {
    const scene = /^\d+,(Scene\w+)$/.exec(String(line));
    if (scene && !(scene[1] in window.benchScenes)) window.benchScenes[scene[1]] = performance.now();
    log(line, ...rest);
  };
  const samples = new Float32Array(2048);
  let titleSaid = false;
  const watch = setInterval(() => {
    if (!titleSaid && window.cageFirstFrameMs !== undefined) {
      titleSaid = true;
      log('bench: title');
    }
    for (const analyser of window.speakerAnalysers) {
      if (analyser.context.state !== 'running') continue;
      analyser.getFloatTimeDomainData(samples);
      if (samples.some((v) => Math.abs(v) > 1e-3)) {
        window.benchHeardMs = performance.now();
        clearInterval(watch);
      }
    }
  }, 5);
}

// A first visit to `root` on Fast 4G with a cold cache: title to stage 1 with each key as soon as
// its screen shows (a keys script, paced as a player sees it), a real key at the title for the
// sound, and the run played without a jump to the game-over screen. The keys script is a data:
// URL, read without a request: a file would be one more than a player's visit makes.
async function firstVisit(browser, root) {
  const lost = await framesUntilLost(1);
  const keys = new Keys();
  const enter = toStage(keys, 1);
  const gameOver = enter + lost + 1;
  const keysUrl = encodeURIComponent('data:text/plain,' + keys.text());
  const server = await startServer({root});
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.emulateNetworkConditions(PredefinedNetworkConditions['Fast 4G']);
    await page.evaluateOnNewDocument(analyseSpeakers);
    await page.evaluateOnNewDocument(instrumentPage);
    let ended;
    const end = new Promise((resolve) => (ended = resolve));
    page.on('console', (message) => {
      const text = message.text();
      if (text === 'bench: title') page.keyboard.press('Enter').catch(() => {});
      if (text.startsWith('exit,')) ended();
    });
    await page.goto(`${server.url}index.html?keys=${keysUrl}&close-at=${gameOver + 600}`);
    await end;
    const seen = await page.evaluate(() => ({
      title: window.cageFirstFrameMs, scenes: window.benchScenes, heard: window.benchHeardMs,
      tasks: window.benchLongTasks,
    }));
    await page.close();
    const runStart = seen.scenes.SceneStage1;
    const over = seen.scenes.SceneGameOver;
    const tasks = seen.tasks.filter((t) => t.start + t.duration >= seen.title && t.start <= over + 1500);
    const files = await filesUnder(root);
    return {
      transferBytes: files.reduce((sum, f) => sum + f.bytes, 0),
      phoneFirstFrameMs: seen.title,
      musicAfterRunStartMs: seen.heard === undefined ? Infinity : Math.max(0, seen.heard - runStart),
      longestTaskMs: Math.max(0, ...tasks.map((t) => t.duration)),
      longTasks: tasks.length,
      taskList: tasks.map((t) => `${t.duration.toFixed(0)} ms at ${(t.start - seen.title).toFixed(0)} ms`)
                    .join(', ') || 'none',
    };
  } finally {
    await context.close();
    await server.close();
  }
}

// A cold visit to the page at `root` on Fast 4G at a phone's size, as a player opens it: the
// time from navigation to the title's first frame.
async function playerTitle(browser, root) {
  const server = await startServer({root});
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport({width: 390, height: 844, isMobile: true, hasTouch: true});
    await page.emulateNetworkConditions(PredefinedNetworkConditions['Fast 4G']);
    await page.goto(`${server.url}index.html`);
    await page.waitForFunction(() => window.cageFirstFrameMs !== undefined,
                               {polling: 20, timeout: 30000});
    return await page.evaluate(() => window.cageFirstFrameMs);
  } finally {
    await context.close();
    await server.close();
  }
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};

const scratch = await mkdtemp(path.join(os.tmpdir(), 'cagerunner-web-bench-'));
const served = {};
const server = await startServer({root: site, extra: served});
const browser = await launchChromium(['--enable-precise-memory-info', '--js-flags=--expose-gc',
                                        '--autoplay-policy=document-user-activation-required']);
try {
  // 1. Transfer: every file of the site.
  const files = await filesUnder(site);
  const total = files.reduce((sum, f) => sum + f.bytes, 0);
  report('transfer of build/web', total, kBudget.transferBytes, 'B');
  for (const f of files.sort((a, b) => b.bytes - a.bytes).slice(0, 4)) {
    console.log(`  ${f.file.padEnd(40)} ${String(f.bytes).padStart(9)} B (${(100 * f.bytes / total).toFixed(1)} %)`);
  }

  // 2. Navigation to the first title frame, the plain page in a fresh tab, median of 5.
  const firstFrames = [];
  for (let i = 0; i < 5; ++i) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    const before = server.bytesSent();
    await page.goto(server.url);
    await page.waitForFunction(() => window.cageFirstFrameMs !== undefined, {timeout: 20000});
    firstFrames.push(await page.evaluate(() => window.cageFirstFrameMs));
    if (i === 0) console.log(`  bytes fetched up to the first title frame: ${server.bytesSent() - before}`);
    await context.close();
  }
  report('navigation to first title frame', median(firstFrames), kBudget.firstFrameMs, 'ms');

  // 2a. The title on a phone's link as a player opens the page, median of 5 cold visits (one
  // visit's figure, as in 2b, varies by a tenth).
  {
    const builds = [['now', site],
                    ...(process.env.CAGE_WEB_BEFORE ? [['before', process.env.CAGE_WEB_BEFORE]] : [])];
    const titles = Object.fromEntries(builds.map(([name]) => [name, []]));
    for (let i = 0; i < 5; ++i) {
      for (const [name, root] of builds) titles[name].push(await playerTitle(browser, root));
    }
    report('Fast 4G: title, as a player opens it', median(titles.now), kBudget.playerTitleMs, 'ms');
    for (const [name, times] of Object.entries(titles)) {
      console.log(`    ${name}: ${[...times].sort((a, b) => a - b).map((t) => t.toFixed(0)).join(', ')} ms`);
    }
  }

  // 2b. A first visit on a phone's link, this build and the one before.
  const now = await firstVisit(browser, site);
  const before = process.env.CAGE_WEB_BEFORE ?
      await firstVisit(browser, path.resolve(process.env.CAGE_WEB_BEFORE)) :
      {...kBefore, recorded: true};
  console.log(`  first visit on Fast 4G, cold cache; before: ${before.recorded ?
      'as measured on ' + before.date : process.env.CAGE_WEB_BEFORE}`);
  const beside = (name, field, budget, unit) => {
    report(name, now[field], budget, unit);
    console.log(`    before: ${before[field].toFixed(unit === 'B' ? 0 : 1)} ${unit}, ratio ` +
                `${(before[field] / budget).toFixed(3)}`);
  };
  beside('site (whole build/web)', 'transferBytes', kBudget.transferBytes, 'B');
  beside('Fast 4G: navigation to title frame', 'phoneFirstFrameMs', kBudget.phoneFirstFrameMs, 'ms');
  beside('Fast 4G: run start to music heard', 'musicAfterRunStartMs', kBudget.musicAfterRunStartMs,
         'ms');
  beside('longest task, title to game over', 'longestTaskMs', kBudget.longestTaskMs, 'ms');
  console.log(`  tasks over 50 ms: ${now.longTasks} (before: ${before.longTasks}); ` +
              `now: ${now.taskList}`);

  // Plays a keys script in a fresh tab; calls sample(page, sceneLine) at every scene line.
  async function play(keys, closeAt, onLine = () => {}) {
    const name = `/bench-${Object.keys(served).length}.keys`;
    served[name] = path.join(scratch, name);
    await writeFile(served[name], keys.text());
    const page = await browser.newPage();
    const lines = [];
    let done;
    const finished = new Promise((resolve) => (done = resolve));
    page.on('console', (message) => {
      lines.push(message.text());
      onLine(message.text(), page);
      if (message.text().startsWith('exit,')) done();
    });
    await page.goto(`${server.url}?keys=${name.slice(1)}&close-at=${closeAt}&unpaced&frame-times`);
    await finished;
    return {page, lines};
  }

  // 3. Work per run frame (game and kit, in the page): stage 1 cleared with the solver's inputs.
  {
    const {space, runFrames} = await solvedStage(1, scratch);
    const keys = new Keys();
    const enter = toStage(keys, 1);
    for (const frame of space) keys.press(enter + frame, 'space');
    const {page, lines} = await play(keys, enter + runFrames + 5);
    const start = Number(lines.find((l) => l.endsWith(',SceneStage1')).split(',')[0]);
    const end = Number(lines.find((l) => l.endsWith(',SceneStageClear')).split(',')[0]);
    const work = await page.evaluate((from, to) => Array.from(cageGame.frameWork().slice(from, to)),
                                     start + 1, end);
    await page.close();
    const sorted = [...work].sort((a, b) => a - b);
    report('median work per run frame', median(work), kBudget.runFrameMs, 'ms');
    console.log(`  ${work.length} run frames; 90th percentile ${sorted[Math.floor(0.9 * sorted.length)].toFixed(3)} ms, ` +
                `largest ${sorted.at(-1).toFixed(3)} ms`);
  }

  // 4. Memory over 200 retries of stage 1, lost without a jump each time.
  {
    const lost = await framesUntilLost(1);
    const keys = new Keys();
    const enter = toStage(keys, 1);
    let gameOver = enter + lost + 2;
    for (let retry = 0; retry < kRetries; ++retry) {
      keys.press(gameOver + 3, 'enter');
      gameOver = gameOver + 3 + lost + 1;
    }
    const samples = [];
    let pending = Promise.resolve();
    let gameOvers = 0;
    const {page} = await play(keys, gameOver + 5, (line, page) => {
      if (!line.endsWith(',SceneGameOver')) return;
      ++gameOvers;
      // Retries 9, 50, 100, 150 and 200: after the first few have warmed every cache up.
      if (gameOvers !== 10 && (gameOvers === 1 || (gameOvers - 1) % 50 !== 0)) return;
      const at = gameOvers;
      pending = pending.then(() => page.evaluate(() => {
        gc();
        return {heap: performance.memory.usedJSHeapSize, wasm: cageGame.wasmBytes()};
      }).then((m) => samples.push({at, ...m})).catch(() => {}));
    });
    await pending;
    await page.close();
    if (samples.length < 5) throw new Error('the retries did not run to the end');
    for (const s of samples) {
      console.log(`  after retry ${String(s.at - 1).padStart(3)}: JS heap ${s.heap} B, wasm memory ${s.wasm} B`);
    }
    // Growth: the largest later sample against retry 50's. The first sample still holds the
    // garbage of the first decodes (the full-size pixels read back to downscale the sprites),
    // which a forced collection does not always free at once.
    const base = samples.find((s) => s.at - 1 === 50);
    const later = samples.filter((s) => s.at - 1 > 50);
    const growth = (field) => Math.max(0, Math.max(...later.map((s) => s[field])) / base[field] - 1);
    report('JS heap growth over 200 retries', growth('heap'), kBudget.memoryGrowth, '');
    report('wasm memory growth over 200 retries', growth('wasm'), kBudget.memoryGrowth, '');
  }

  // 4b. A slow link's stage start, and still screens at rest (rest_bench.mjs).
  await benchLinksAndRest({browser, site, before: process.env.CAGE_WEB_BEFORE, report});

  // 4c. Lighthouse's mobile audit (audit_bench.mjs).
  await benchAudit({browser, site, before: process.env.CAGE_WEB_BEFORE, report});

  // 5. The stage editor (editor_bench.mjs).
  await benchEditor({browser, serverUrl: server.url, site, report});
  await benchBefore({browser, report});
} finally {
  await browser.close();
  await server.close();
  await rm(scratch, {recursive: true, force: true});
}
