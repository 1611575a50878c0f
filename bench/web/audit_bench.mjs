// Lighthouse's mobile audit of the game page (its default: a mid-range phone's screen, a slow 4G
// link and a 4x slower processor, simulated), each build served on 127.0.0.1 and audited five
// times in Debian's Chromium, beside the build before (CAGE_WEB_BEFORE=DIR):
// - the largest contentful paint must be the game's canvas, not a line of text around it;
// - cumulative layout shift 0: the canvas has its final box from the first paint;
// - total blocking time within its budget, as simulated and with a slower processor applied
//   for real.
// Run by bench.mjs; alone: node bench/web/audit_bench.mjs (after scripts/web bench has installed
// Lighthouse).
import path from 'node:path';
import {fileURLToPath} from 'node:url';

import lighthouse from 'lighthouse';

import {launchChromium} from '../../tests/support/web/browser.mjs';
import {repo} from '../../tests/support/web/desktop.mjs';
import {startServer} from '../../web/tools/static_server.mjs';

export const kAuditBudget = {layoutShift: 0, totalBlockingMs: 150};
const kRuns = 5;
// Lighthouse simulates its blocking time from one load at full speed, taking the processor it runs
// on as four times a phone's: a fast machine hides tasks a slower one shows. So the audit also
// runs with the processor slowed ten times for real (DevTools throttling) and takes the blocking
// time of the tasks as they ran: about what the simulated audit gives on a machine two and a half
// times slower than this one.
const kAppliedSlowdown = 10;
const kAppliedRuns = 3;
// Lighthouse's own figures for its mobile link when throttled for real, not simulated.
const kAppliedLink = {requestLatencyMs: 562.5, downloadThroughputKbps: 1474.56,
                      uploadThroughputKbps: 675};

// One audit of the page at `root`: {lcpElement (a selector), lcpMs, layoutShift, blockingMs,
// shifted (what moved, if anything)}.
// `applied`: the processor slowed and the link throttled for real (DevTools), not simulated.
async function audit(browser, root, {applied = false} = {}) {
  const server = await startServer({root});
  try {
    const port = Number(new URL(browser.wsEndpoint()).port);
    const {lhr} = await lighthouse(`${server.url}index.html`, {
      port, output: 'json', logLevel: 'error', onlyCategories: ['performance'],
      ...(applied ? {throttlingMethod: 'devtools',
                     throttling: {cpuSlowdownMultiplier: kAppliedSlowdown, ...kAppliedLink}} : {}),
    });
    if (lhr.runtimeError) throw new Error(`Lighthouse: ${lhr.runtimeError.message}`);
    const audits = lhr.audits;
    const element = audits['largest-contentful-paint-element'];
    const node = element.details?.items?.[0]?.items?.[0]?.node;
    const shifts = audits['layout-shifts']?.details?.items ?? [];
    return {
      // Lighthouse's measure of this machine's speed at the time (its throttling assumes a fast
      // desktop, of about 1000 or more): a busy machine's blocking time is larger.
      benchmarkIndex: lhr.environment?.benchmarkIndex ?? NaN,
      lcpElement: node ? node.selector : `none (${element.errorMessage || element.explanation || 'no item'})`,
      lcpSnippet: node?.snippet ?? '',
      lcpMs: audits['largest-contentful-paint'].numericValue,
      layoutShift: audits['cumulative-layout-shift'].numericValue,
      blockingMs: audits['total-blocking-time'].numericValue,
      shifted: shifts.map((s) => `${s.node?.selector ?? '?'} ${Number(s.score).toFixed(3)}`).join(', '),
      longTasks: (audits['long-tasks']?.details?.items ?? [])
          .map((t) => `${t.duration.toFixed(0)} ms (${t.url.split('/').pop() || t.url})`).join(', '),
    };
  } finally {
    await server.close();
  }
}

// `report(name, value, budget, unit)` prints a figure against its budget.
export async function benchAudit({browser, site, before, report}) {
  const builds = [['now', site], ...(before ? [['before', before]] : [])];
  // Lighthouse's figures vary from run to run (the same build's blocking time here by a factor of
  // up to 9); as its authors advise, the run of median blocking time of five stands for each build.
  const found = {};
  const runs = {};
  for (let i = 0; i < kRuns; ++i) {
    for (const [name, root] of builds) (runs[name] ??= []).push(await audit(browser, root));
  }
  for (const [name, audits] of Object.entries(runs)) {
    const sorted = [...audits].sort((a, b) => a.blockingMs - b.blockingMs);
    // The largest paint and the layout shift must hold in every run: the worst of them is shown.
    const notCanvas = audits.find((a) => !a.lcpElement.endsWith('canvas#screen'));
    const shiftiest = audits.reduce((worst, a) => (a.layoutShift > worst.layoutShift ? a : worst));
    found[name] = {...sorted[Math.floor(sorted.length / 2)],
                   allBlockingMs: sorted.map((a) => a.blockingMs.toFixed(0)).join(', '),
                   layoutShift: shiftiest.layoutShift, shifted: shiftiest.shifted,
                   ...(notCanvas ? {lcpElement: notCanvas.lcpElement, lcpSnippet: notCanvas.lcpSnippet,
                                    lcpMs: notCanvas.lcpMs} : {})};
  }
  // The slowed processor's runs, the builds alternating as above: the median blocking time.
  const applied = {};
  for (let i = 0; i < kAppliedRuns; ++i) {
    for (const [name, root] of builds) {
      (applied[name] ??= []).push((await audit(browser, root, {applied: true})).blockingMs);
    }
  }
  const now = found.now;
  const canvas = now.lcpElement.endsWith('canvas#screen');
  console.log(`Lighthouse mobile: largest contentful paint ${now.lcpElement} ${now.lcpSnippet} ` +
              `at ${now.lcpMs.toFixed(0)} ms: ${canvas ? 'the game\'s canvas' : 'NOT THE GAME\'S CANVAS'}`);
  // A budget of 0: the ratio is against one thousandth, the score Lighthouse rounds to.
  report('Lighthouse: cumulative layout shift', now.layoutShift, 0.001, '');
  report('Lighthouse: total blocking time', now.blockingMs, kAuditBudget.totalBlockingMs, 'ms');
  const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
  report(`Lighthouse, processor ${kAppliedSlowdown}x slower: blocking`, median(applied.now),
         kAuditBudget.totalBlockingMs, 'ms');
  for (const [name, values] of Object.entries(applied)) {
    console.log(`    ${name}: blocking ${median(values).toFixed(0)} ms ` +
                `(of ${values.map((v) => v.toFixed(0)).join(', ')})`);
  }
  for (const [name, figures] of Object.entries(found)) {
    console.log(`    ${name}: largest paint ${figures.lcpElement} at ${figures.lcpMs.toFixed(0)} ms, ` +
                `layout shift ${figures.layoutShift.toFixed(3)}${figures.shifted ? ` (${figures.shifted})` : ''}, ` +
                `blocking ${figures.blockingMs.toFixed(0)} ms (of ${figures.allBlockingMs}; ` +
                `machine's benchmark index ` +
                `${figures.benchmarkIndex.toFixed(0)}); long tasks: ${figures.longTasks || 'none'}`);
  }
  return canvas;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const browser = await launchChromium();
  try {
    await benchAudit({
      browser, site: path.join(repo, 'build/web'), before: process.env.CAGE_WEB_BEFORE,
      report: (name, value, budget, unit) => console.log(
          `${name.padEnd(44)} ${value.toFixed(3).padStart(9)} ${unit} budget ${budget} ${unit} ` +
          `ratio ${(value / budget).toFixed(3)}`),
    });
  } finally {
    await browser.close();
  }
}
