// A designer's working pass on the stage editor, with real mouse and keys only (DevTools input
// events): three pits drawn into Stage 1, a test from column 150, columns 100-149 moved to 200
// and the move undone, then the stage shared; the link carries exactly the stage drawn.
import assert from 'node:assert/strict';
import {execFile} from 'node:child_process';
import path from 'node:path';
import {describe, it} from 'node:test';
import {promisify} from 'node:util';

import {sim} from '../support/web/desktop.mjs';
import {cellPoint, cellsOf, loadShipped, openEditor, settled} from '../support/web/editor_page.mjs';
import {useSite} from '../support/web/site_fixture.mjs';

const run = promisify(execFile);
const fixture = useSite();
const columns = (text, first, last) => text.slice(first * 30, (last + 1) * 30);

// Brings a column into the zoomed view by clicking it on the overview.
async function showOnOverview(page, column) {
  const box = await page.$eval('#overview', (e) => e.getBoundingClientRect().toJSON());
  await page.mouse.click(box.left + ((column + 0.5) / 300) * box.width, box.top + box.height / 2);
}

async function dragCells(page, from, to) {
  const a = await cellPoint(page, ...from);
  const b = await cellPoint(page, ...to);
  await page.mouse.move(a.x, a.y);
  await page.mouse.down();
  await page.mouse.move(b.x, b.y, {steps: 6});
  await page.mouse.up();
}

async function ctrlKey(page, key, command) {
  await page.keyboard.down('Control');
  await page.keyboard.press(key, {commands: command ? [command] : []});
  await page.keyboard.up('Control');
}

describe('a designer\'s pass', () => {
  it('draws three pits, tests from column 150, moves a section and undoes it, and shares', async () => {
    const page = await openEditor(fixture, '', {width: 1366, height: 768});
    const shot = (name) => page.screenshot({path: path.join(fixture.scratch, `pass-${name}.png`)});
    await loadShipped(page, 1);
    const shipped = await cellsOf(page);

    // Three pits in the floor, each dragged along row 0 from a block (so the drag clears).
    const pits = [[44, 46], [60, 61], [108, 110]];  // on the floor of Stage 1
    for (const [first, last] of pits) {
      await showOnOverview(page, first);
      await dragCells(page, [first, 0], [last, 0]);
    }
    const pitted = await cellsOf(page);
    for (const [first, last] of pits) {
      for (let column = first; column <= last; ++column) {
        assert.equal(shipped[column * 30], '1', `column ${column} had floor`);
        assert.equal(pitted[column * 30], '0', `column ${column}`);
      }
    }
    const {verdict} = await settled(page);
    await shot('pits');

    // Test from column 150: the pointer over it, T.
    await showOnOverview(page, 150);
    const over = await cellPoint(page, 150, 6);
    await page.mouse.move(over.x, over.y);
    await page.keyboard.press('t');
    if (verdict.cleared) {
      await page.waitForFunction(() => !document.getElementById('play').hidden);
      assert.deepEqual(await page.$eval('#play-frame', (e) => [/^[\w-]+$/.test(e.dataset.stage), e.dataset.from]),
                       [true, '150']);
      const game = await (await page.$('#play-frame')).contentFrame();
      await game.waitForSelector('#stage-link-from', {timeout: 60000});
      await shot('play-from-150');
      await page.keyboard.press('Escape');
      await page.waitForFunction(() => document.getElementById('play').hidden);
    } else {
      await page.waitForFunction(() => /column 150/.test(document.getElementById('notice').textContent));
    }

    // Columns 100-149 moved to 200: zoomed out until they are all in view, selected with the
    // Columns tool, cut, and pasted before column 200.
    for (let i = 0; i < 6; ++i) await page.keyboard.press('-');
    await showOnOverview(page, 125);
    await page.keyboard.press('s');
    await dragCells(page, [100, 5], [149, 5]);
    await ctrlKey(page, 'KeyX', 'Cut');
    await showOnOverview(page, 200);
    const target = await cellPoint(page, 200, 5);
    await page.mouse.click(target.x, target.y);
    await ctrlKey(page, 'KeyV', 'Paste');
    const moved = columns(pitted, 0, 99) + columns(pitted, 150, 249) + columns(pitted, 100, 149) +
                  columns(pitted, 250, 299);
    assert.equal(await cellsOf(page), moved);
    await settled(page);
    await shot('moved');

    // Undone: the paste, then the cut.
    await ctrlKey(page, 'KeyZ');
    await ctrlKey(page, 'KeyZ');
    assert.equal(await cellsOf(page), pitted);
    assert.notEqual(pitted, shipped);

    // Shared: the link is the stage as drawn.
    await page.click('#share-button');
    const game = await page.$eval('#game-link', (e) => e.value);
    await shot('share');
    await page.click('#share-close');
    const code = game.split('#stage=')[1];
    assert.equal((await run(sim, ['unlink', code])).stdout, pitted);
    assert.deepEqual(page.errors, []);
    await page.close();
  });
});
