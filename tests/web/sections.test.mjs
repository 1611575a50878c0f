// Sections of the course with real mouse and keys: columns selected with the Columns tool, cut,
// pasted elsewhere, emptied in and deleted, the course kept 300 columns and the page saying what
// went off the end or was added, each operation one step of undo, and columns copied from one
// stage into another through the system clipboard.
import assert from 'node:assert/strict';
import {describe, it} from 'node:test';

import {cellPoint, cellsOf, loadShipped, openEditor, settled} from '../support/web/editor_page.mjs';
import {useSite} from '../support/web/site_fixture.mjs';

const fixture = useSite();
const kLaptop = {width: 1366, height: 768};
const columns = (text, first, last) => text.slice(first * 30, (last + 1) * 30);
const open = (n) => '0'.repeat(30 * n);
const notice = (page) => page.$eval('#notice', (e) => e.textContent);

async function selectColumns(page, first, last) {
  await page.keyboard.press('s');
  await page.evaluate((middle) => window.cageEditor.view.showColumn(middle), Math.round((first + last) / 2));
  const a = await cellPoint(page, first, 5);
  const b = await cellPoint(page, last, 5);
  await page.mouse.move(a.x, a.y);
  await page.mouse.down();
  await page.mouse.move(b.x, b.y, {steps: 6});
  await page.mouse.up();
  assert.deepEqual(await page.evaluate(() => window.cageEditor.view.selection), {first, last});
}

async function ctrlKey(page, key, command) {
  await page.keyboard.down('Control');
  await page.keyboard.press(key, {commands: [command]});
  await page.keyboard.up('Control');
}

const undo = (page) => ctrlKey(page, 'KeyZ', 'Undo');

describe('sections', () => {
  it('moves columns 100-149 to 200 with cut and paste, each one step of undo', async () => {
    const page = await openEditor(fixture, '', kLaptop);
    for (let i = 0; i < 5; ++i) await page.keyboard.press('-');
    const stage = (await loadShipped(page, 1), await cellsOf(page));
    await selectColumns(page, 100, 149);
    await ctrlKey(page, 'KeyX', 'Cut');
    const cut = columns(stage, 0, 99) + columns(stage, 150, 299) + open(50);
    assert.equal(await cellsOf(page), cut);
    assert.match(await notice(page), /Cut columns 100–149; 50 columns of open cells added at the end/);
    await selectColumns(page, 200, 200);
    await ctrlKey(page, 'KeyV', 'Paste');
    const moved = columns(stage, 0, 99) + columns(stage, 150, 249) + columns(stage, 100, 149) +
                  columns(stage, 250, 299);
    assert.equal(await cellsOf(page), moved);
    assert.match(await notice(page), /Pasted 50 columns at column 200; columns 250–299 went off the end\./);
    assert.equal((await settled(page)).verdict.cleared !== undefined, true);
    await undo(page);
    assert.equal(await cellsOf(page), cut);
    await undo(page);
    assert.equal(await cellsOf(page), stage);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  it('empties columns in and deletes them, the course kept 300 columns', async () => {
    const page = await openEditor(fixture, '', kLaptop);
    const stage = (await loadShipped(page, 2), await cellsOf(page));
    await selectColumns(page, 10, 14);
    await page.keyboard.press('Insert');
    const inserted = columns(stage, 0, 9) + open(5) + columns(stage, 10, 294);
    assert.equal(await cellsOf(page), inserted);
    assert.match(await notice(page), /Inserted 5 columns of open cells at column 10; columns 295–299 went off the end, blocks and all\./);
    await page.keyboard.press('Delete');
    assert.equal(await cellsOf(page), columns(stage, 0, 294) + open(5));
    assert.match(await notice(page), /Deleted columns 10–14; 5 columns of open cells added at the end/);
    await undo(page);
    assert.equal(await cellsOf(page), inserted);
    await page.close();
  });

  it('copies columns of one stage into another through the system clipboard', async () => {
    const context = await fixture.browser.createBrowserContext();
    await context.overridePermissions(fixture.server.url, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
    const pageIn = async () => {
      const page = await context.newPage();
      await page.setViewport(kLaptop);
      await page.goto(`${fixture.server.url}editor.html`);
      await page.waitForFunction(() => document.body.dataset.ready === 'true', {timeout: 30000});
      return page;
    };
    const from = await pageIn();
    const source = (await loadShipped(from, 4), await cellsOf(from));
    await selectColumns(from, 60, 69);
    await ctrlKey(from, 'KeyC', 'Copy');
    assert.match(await notice(from), /Copied columns 60–69/);
    const copied = await from.evaluate(() => navigator.clipboard.readText());
    assert.match(copied, /^Cage Runner columns 60-69\n/);
    const to = await pageIn();
    const target = (await loadShipped(to, 3), await cellsOf(to));
    await selectColumns(to, 30, 30);
    await ctrlKey(to, 'KeyV', 'Paste');
    assert.equal(await cellsOf(to), columns(target, 0, 29) + columns(source, 60, 69) + columns(target, 30, 289));
    await context.close();
  });
});
