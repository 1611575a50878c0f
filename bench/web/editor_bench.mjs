// The stage editor against its budgets, as ratios (measured / budget; at most 1 is within): the
// verdict after a one-cell change (95th percentile over 200 random changes on each shipped
// stage), the verdict on a whole new stage (whether it can be cleared, as first said), the
// longest main-thread task while drawing during a verdict, a 500-cell stroke at full zoom-out
// (the verdict after the release, the longest task during it), Play from here (the first run
// frame after the choice; in builds without a game page waiting, the game ready), and the
// editor's own download beside the game's. With
// CAGE_EDITOR_BEFORE=SITE (an earlier build of the site) the same figures of that build are
// printed beside, as "before".
// Called by bench.mjs; `node bench/web/editor_bench.mjs` runs it alone.
import {readdir, stat} from 'node:fs/promises';
import path from 'node:path';

const kBudget = {changeMs: 150, newStageMs: 500, taskMs: 50, strokeVerdictMs: 300, strokeCells: 500,
                 testFromHereMs: 200, downloadBytes: 300e3};
// The column numbers' strip above the zoomed course, in screen pixels (the editor's, not the game's).
const kRulerHeight = 16;
// CAGE_EDITOR_CHANGES: fewer changes per stage, for a quicker look.
const kChanges = Number(process.env.CAGE_EDITOR_CHANGES) || 200;

async function bytesUnder(dir) {
  let total = 0;
  for (const entry of await readdir(dir, {withFileTypes: true})) {
    const full = path.join(dir, entry.name);
    total += entry.isDirectory() ? await bytesUnder(full) : (await stat(full)).size;
  }
  return total;
}

const percentile = (values, p) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
};

// Waits for the whole verdict on the stage as it is now (not the quick answer on a stage just
// opened: data-state quick-clear or quick-blocked); its latency as the page measured it.
async function verdictAfter(page, count) {
  await page.waitForFunction((count) => window.cageEditor.verdicts.length > count &&
      !/^(working|quick-)/.test(document.getElementById('verdict').dataset.state), {timeout: 60000}, count);
  return page.evaluate(() => window.cageEditor.verdicts.at(-1));
}

const verdictCount = (page) => page.evaluate(() => window.cageEditor.verdicts.length);

export async function benchEditor({browser, serverUrl, site, report}) {
  console.log('stage editor:');
  // 1. Download: the editor's own files (its page, modules and WebAssembly).
  const own = (await stat(path.join(site, 'editor.html'))).size +
              (await bytesUnder(path.join(site, 'editor'))) +
              (await stat(path.join(site, 'stage_editor.js'))).size +
              (await stat(path.join(site, 'stage_editor.wasm'))).size;
  report('editor download beside the game', own, kBudget.downloadBytes, 'B');

  const page = await browser.newPage();
  page.on('dialog', (dialog) => dialog.accept());  // "replace the unsaved stage?"
  await page.setViewport({width: 1280, height: 900});
  await page.goto(`${serverUrl}editor.html`);
  await page.waitForFunction(() => document.body.dataset.ready === 'true', {timeout: 30000});
  await verdictAfter(page, 0);

  // 2. A whole new stage: each shipped stage opened over another one.
  const whole = [];
  const changeP95 = [];
  let seed = 21;
  const random = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648;
  for (const stage of [1, 2, 3, 4]) {
    const before = await verdictCount(page);
    await page.click(`[data-stage="${stage}"]`);
    const opened = await verdictAfter(page, before);
    // Whether it can be cleared, said first (by the quick check, in builds that have it).
    const answered = opened.answerLatency ?? opened.latency;
    whole.push(answered);
    console.log(`  stage ${stage} opened: verdict in ${answered.toFixed(1)} ms, the route and the ` +
                `jumps' windows in ${opened.latency.toFixed(1)} ms (${opened.framesSearched} run frames searched)`);

    // 3. One-cell changes, each waited for, then undone (so the stage stays the shipped one).
    const latencies = [];
    for (let i = 0; i < kChanges; ++i) {
      const column = Math.floor(random() * 300);
      const cell = Math.floor(random() * 30);
      const count = await verdictCount(page);
      await page.evaluate((column, cell) => {
        const {model} = window.cageEditor;
        model.setCell(column, cell, model.isBlock(column, cell) ? 0 : 1);
      }, column, cell);
      latencies.push((await verdictAfter(page, count)).latency);
      const undone = await verdictCount(page);
      await page.evaluate(() => window.cageEditor.model.undo());
      await verdictAfter(page, undone);
    }
    changeP95.push(percentile(latencies, 0.95));
    console.log(`  stage ${stage}: one-cell changes median ${percentile(latencies, 0.5).toFixed(1)} ms, ` +
                `95th percentile ${percentile(latencies, 0.95).toFixed(1)} ms, largest ` +
                `${Math.max(...latencies).toFixed(1)} ms`);
  }
  report('verdict after a one-cell change, p95', Math.max(...changeP95), kBudget.changeMs, 'ms');
  report('verdict on a whole new stage', Math.max(...whole), kBudget.newStageMs, 'ms');

  // 4. Drawing while verdicts are computed: a long stroke over a stage just opened, then the
  // longest main-thread task (Long Tasks API; none at all is 0) and the longest gap between frames.
  await page.bringToFront();  // a tab in the background gets fewer frames
  await page.evaluate(() => {
    window.benchLongTasks = [];
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) window.benchLongTasks.push(entry.duration);
    }).observe({type: 'longtask'});
    window.benchFrames = [];
    const tick = (t) => {
      window.benchFrames.push(t);
      if (window.benchFrames.length < 100000) requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
  await page.click('[data-stage="2"]');  // a whole verdict under way while the stroke is drawn
  const box = await page.$eval('#zoomed', (e) => {
    const r = e.getBoundingClientRect();
    return {left: r.left, top: r.top, width: r.width, height: r.height};
  });
  await page.mouse.move(box.left + 20, box.top + box.height * 0.5);
  await page.mouse.down();
  for (let i = 0; i < 120; ++i) {
    await page.mouse.move(box.left + 20 + (i * (box.width - 40)) / 120,
                          box.top + box.height * (0.3 + 0.4 * Math.abs(Math.sin(i / 9))));
  }
  await page.mouse.up();
  await verdictAfter(page, await verdictCount(page) - 1);
  const {tasks, gap} = await page.evaluate(() => {
    const frames = window.benchFrames;
    let gap = 0;
    for (let i = 1; i < frames.length; ++i) gap = Math.max(gap, frames[i] - frames[i - 1]);
    return {tasks: window.benchLongTasks, gap};
  });
  report('longest main-thread task while drawing', tasks.length ? Math.max(...tasks) : 0,
         kBudget.taskMs, 'ms');
  console.log(`  ${tasks.length} tasks over 50 ms; longest gap between frames ${gap.toFixed(1)} ms`);

  // 5. A long fast stroke at full zoom-out over Stage 4: at least 500 cells in 400 pointer moves.
  const beforeStage4 = await verdictCount(page);
  await page.click('[data-stage="4"]');
  await verdictAfter(page, beforeStage4);
  for (let i = 0; i < 16; ++i) await page.keyboard.press('-');
  await page.evaluate(() => {
    window.benchLongTasks = [];
    window.benchFrames = [];
  });
  const cellsBefore = await page.evaluate(() => window.cageEditor.model.text());
  // The cells' band on the screen (at full zoom-out far less tall than the view): the course's
  // cells at its bottom, as the game's facts place them, below the column numbers' strip.
  const band = await page.evaluate((ruler) => {
    const {view, facts} = window.cageEditor;
    const cellsHeight = facts.cellsPerColumn * facts.cellPitch;
    const gridTop = facts.bottomCellY + facts.cellPitch - cellsHeight;
    const canvas = document.getElementById('zoomed');
    const b = canvas.getBoundingClientRect();
    const top = b.top + canvas.clientTop + ruler + (gridTop - view.top) * view.scale;
    return {left: b.left + canvas.clientLeft, width: canvas.clientWidth, top,
            height: Math.min(cellsHeight * view.scale, canvas.clientHeight - ruler)};
  }, kRulerHeight);
  const at = (i) => ({x: band.left + 4 + (i * (band.width - 8)) / 400,
                      y: band.top + 2 + (band.height - 4) * Math.abs(Math.sin(i / 6))});
  await page.mouse.move(at(0).x, at(0).y);
  await page.mouse.down();
  for (let i = 1; i <= 400; ++i) await page.mouse.move(at(i).x, at(i).y);
  const released = await page.evaluate(() => performance.now());
  await page.mouse.up();
  // The verdict on the stage as it is after the stroke (it may have come before the release).
  await page.waitForFunction(() => !/^(working|quick-)/.test(document.getElementById('verdict').dataset.state),
                             {timeout: 60000});
  const last = await page.evaluate(() => window.cageEditor.verdicts.at(-1));
  const stroke = await page.evaluate((before) => {
    const after = window.cageEditor.model.text();
    let cells = 0;
    for (let i = 0; i < after.length; ++i) cells += after[i] !== before[i];
    const frames = window.benchFrames;
    let gap = 0;
    for (let i = 1; i < frames.length; ++i) gap = Math.max(gap, frames[i] - frames[i - 1]);
    return {cells, tasks: window.benchLongTasks, gap};
  }, cellsBefore);
  const afterRelease = last.shownAt === undefined ? last.latency : Math.max(0, last.shownAt - released);
  console.log(`  the stroke set or cleared ${stroke.cells} cells; ${stroke.tasks.length} tasks over 50 ms; ` +
              `longest gap between frames ${stroke.gap.toFixed(1)} ms`);
  report(`verdict after a ${stroke.cells}-cell stroke's release`, afterRelease, kBudget.strokeVerdictMs, 'ms');
  report('longest main-thread task in the stroke', stroke.tasks.length ? Math.max(...stroke.tasks) : 0,
         kBudget.taskMs, 'ms');

  // 6. Play from here: T over column 150 of Stage 1 until the game's page plays the run.
  if (await page.$('#play-from')) {
    const beforeStage1 = await verdictCount(page);
    await page.click('[data-stage="1"]');
    await verdictAfter(page, beforeStage1);
    await page.evaluate(() => window.cageEditor.view.showColumn(150));
    const at = await page.evaluate((ruler) => {
      const {view, facts} = window.cageEditor;
      const canvas = document.getElementById('zoomed');
      const b = canvas.getBoundingClientRect();
      // The middle of column 150, a few cells above the floor.
      const x = facts.columnLefts[150] + facts.columnPitch / 2;
      const y = facts.bottomCellY - 4 * facts.cellPitch;
      return {x: b.left + canvas.clientLeft + (x - view.left) * view.scale,
              y: b.top + canvas.clientTop + ruler + (y - view.top) * view.scale};
    }, kRulerHeight);
    await page.mouse.move(at.x, at.y);
    // The first run frame, timed in the pages themselves (by the clock both share): from the key
    // in the editor to the game page's first frame presented after it was handed the stage.
    await page.evaluate(() => {
      window.benchChosenAt = null;
      addEventListener('keydown', () => {
        window.benchChosenAt ??= performance.timeOrigin + performance.now();
      }, {capture: true, once: true});
    });
    const waiting = await (await page.$('#play-frame')).contentFrame();
    const handOver = await waiting.evaluate(() => {
      const game = window.cageGame;
      if (!game?.playFromColumn || !location.hash.endsWith('wait')) return false;
      window.benchFirstRunFrameAt = null;
      const play = game.playFromColumn;
      game.playFromColumn = (...args) => {
        const started = play(...args);
        if (started) window.benchHandedOver = true;
        return started;
      };
      const present = game.present;
      game.present = (...args) => {
        if (window.benchHandedOver) window.benchFirstRunFrameAt ??= performance.timeOrigin + performance.now();
        return present(...args);
      };
      return true;
    });
    const chosen = await page.evaluate(() => performance.now());
    await page.keyboard.press('t');
    await page.waitForFunction(() => !document.getElementById('play').hidden, {timeout: 60000});
    const game = await (await page.$('#play-frame')).contentFrame();
    await game.waitForFunction(() => document.getElementById('status')?.textContent === '' &&
                               document.getElementById('stage-link-from'), {timeout: 60000});
    const ready = await page.evaluate(() => performance.now());
    if (handOver) {
      await game.waitForFunction(() => window.benchFirstRunFrameAt, {timeout: 60000});
      const firstFrame = await game.evaluate(() => window.benchFirstRunFrameAt) -
                         await page.evaluate(() => window.benchChosenAt);
      report('Play from here: the first run frame', firstFrame, kBudget.testFromHereMs, 'ms');
      console.log(`  the game seen ready by the bench's polling ${(ready - chosen).toFixed(1)} ms after the key`);
    } else {
      report('Play from here: the game ready', ready - chosen, kBudget.testFromHereMs, 'ms');
    }
    await page.keyboard.press('Escape');
  } else {
    console.log('  (no Play from here in this build)');
  }
  await page.close();
}

// Alone: node bench/web/editor_bench.mjs
if (import.meta.url === `file://${process.argv[1]}`) {
  const {launchChromium} = await import('../../tests/support/web/browser.mjs');
  const {repo} = await import('../../tests/support/web/desktop.mjs');
  const {startServer} = await import('../../web/tools/static_server.mjs');
  const site = path.join(repo, 'build/web');
  const server = await startServer({root: site});
  const browser = await launchChromium();
  const report = (name, value, budget, unit) => {
    const ratio = value / budget;
    console.log(`${name.padEnd(40)} ${value.toFixed(unit === 'B' ? 0 : 1).padStart(10)} ${unit.padEnd(2)}` +
                ` budget ${String(budget).padStart(7)} ${unit.padEnd(2)} ratio ${ratio.toFixed(3)}` +
                (ratio <= 1 ? '' : '  OVER BUDGET'));
  };
  try {
    await benchEditor({browser, serverUrl: server.url, site, report});
    await benchBefore({browser, report});
  } finally {
    await browser.close();
    await server.close();
  }
}

// The same figures of an earlier build of the site (CAGE_EDITOR_BEFORE), for comparison.
export async function benchBefore({browser, report}) {
  const before = process.env.CAGE_EDITOR_BEFORE;
  if (!before) return;
  const {startServer} = await import('../../web/tools/static_server.mjs');
  const server = await startServer({root: before});
  console.log(`before (${before}):`);
  try {
    await benchEditor({browser, serverUrl: server.url, site: before,
                       report: (name, ...rest) => report(`before: ${name}`, ...rest)});
  } finally {
    await server.close();
  }
}
