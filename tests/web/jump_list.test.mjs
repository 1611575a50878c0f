// Every jump's window in the editor: the list of the route's jumps with their windows (the
// tightest marked, as `cagerunner-sim check` names it), choosing one scrolls to it, and hovering
// over a jump of the route with the mouse says its window.
import assert from 'node:assert/strict';
import {execFile} from 'node:child_process';
import {describe, it} from 'node:test';
import {promisify} from 'node:util';

import {sim, stageFile} from '../support/web/desktop.mjs';
import {loadShipped, openEditor} from '../support/web/editor_page.mjs';
import {useSite} from '../support/web/site_fixture.mjs';

const run = promisify(execFile);
const fixture = useSite();

describe('the jumps and their windows', () => {
  it('lists every jump, marks the tightest, scrolls to a jump chosen and names one hovered', async () => {
    const page = await openEditor(fixture, '', {width: 1366, height: 768});
    const {verdict} = await loadShipped(page, 2);
    await page.waitForFunction((n) => document.querySelectorAll('#jump-list button').length === n, {}, verdict.jumps);
    const items = await page.$$eval('#jump-list li', (list) => list.map((li) => ({
      text: li.textContent, tightest: li.dataset.tightest === 'true'})));
    assert.equal(items.length, verdict.jumps);
    const report = (await run(sim, ['check', stageFile(2)])).stdout;
    const tightest = Number(/tightest jump can start on (\d+) frame/.exec(report)[1]);
    assert.ok(items.some((item) => item.tightest));
    for (const [i, item] of items.entries()) {
      const window = Number(/can start on (\d+) frame/.exec(item.text)[1]);
      assert.equal(window, verdict.jumpWindows[i]);
      assert.equal(item.tightest, window === tightest, item.text);
      const [first, last] = /run frames (\d+)–(\d+)/.exec(item.text).slice(1).map(Number);
      assert.ok(first <= last && last - first + 1 >= window, item.text);
    }

    // The last jump chosen: the view shows its column.
    const last = items.length - 1;
    const column = Number(/at column (\d+)/.exec(items[last].text)[1]);
    await (await page.$$('#jump-list button'))[last].click();
    const shown = await page.evaluate(() => {
      const {view} = window.cageEditor;
      return {from: view.left / 50, to: (view.left + view.viewWidth()) / 50, focused: view.focusJump !== null};
    });
    assert.ok(shown.from <= column && column <= shown.to, JSON.stringify(shown));
    assert.ok(shown.focused);

    // The mouse over that jump's mark on the route.
    const mark = await page.evaluate((last) => {
      const {view} = window.cageEditor;
      const canvas = document.getElementById('zoomed');
      const box = canvas.getBoundingClientRect();
      const route = window.cageEditor.verdicts.at(-1).verdict.route;
      const frames = [];
      for (let i = 0; i < route.length; i += 5) if (route[i + 4]) frames.push(i);
      const i = frames[last];
      const x = route[i] + route[i + 3] + view.runnerStart.width / 2;
      const y = route[i + 1] + view.runnerStart.height / 2;
      return {x: box.left + canvas.clientLeft + (x - view.left) * view.scale,
              y: box.top + canvas.clientTop + 16 + (y - view.top) * view.scale};
    }, last);
    await page.mouse.move(mark.x + 30, mark.y - 40);
    await page.mouse.move(mark.x, mark.y, {steps: 4});
    assert.equal(await page.$eval('#where', (e) => e.textContent), items[last].text);
    assert.deepEqual(page.errors, []);
    await page.close();
  });
});
