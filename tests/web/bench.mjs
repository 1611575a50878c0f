// The browser build against its budgets, as ratios (measured / budget; at most 1 is within):
// the bytes of build/web, the time from navigation to the first title frame, the median work of a
// run frame in the page, and the JS heap and wasm memory over 200 retries.
// Usage: node tests/web/bench.mjs   (after scripts/web; scripts/web bench does both)
import {mkdtemp, readdir, rm, stat, writeFile} from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';

import {launchChromium} from './browser.mjs';
import {framesUntilLost, Keys, repo, solvedStage, toStage} from './desktop.mjs';
import {benchEditor} from './editor_bench.mjs';
import {startServer} from './static_server.mjs';

const kBudget = {transferBytes: 12e6, firstFrameMs: 2000, runFrameMs: 4, memoryGrowth: 0.05};
const kRetries = 200;
const site = path.join(repo, 'build/web');

function report(name, value, budget, unit) {
  const ratio = value / budget;
  console.log(`${name.padEnd(34)} ${value.toFixed(unit === 'B' ? 0 : 3).padStart(12)} ${unit.padEnd(2)}` +
              ` budget ${String(budget).padStart(9)} ${unit.padEnd(2)} ratio ${ratio.toFixed(3)}` +
              (ratio <= 1 ? '' : '  OVER BUDGET'));
}

async function filesUnder(dir) {
  const out = [];
  for (const entry of await readdir(dir, {withFileTypes: true})) {
    const full = path.join(dir, entry.name);
    if (entry.isDirectory()) out.push(...await filesUnder(full));
    else out.push({file: path.relative(site, full), bytes: (await stat(full)).size});
  }
  return out;
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};

const scratch = await mkdtemp(path.join(os.tmpdir(), 'cagerunner-web-bench-'));
const served = {};
const server = await startServer({root: site, extra: served});
const browser = await launchChromium(['--enable-precise-memory-info', '--js-flags=--expose-gc']);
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
    const work = await page.evaluate((from, to) => Array.from(CageWebPage.frameWork().slice(from, to)),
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
        return {heap: performance.memory.usedJSHeapSize, wasm: CageWebPage.wasmBytes()};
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

  // 5. The stage editor (editor_bench.mjs).
  await benchEditor({browser, serverUrl: server.url, site, report});
} finally {
  await browser.close();
  await server.close();
  await rm(scratch, {recursive: true, force: true});
}
