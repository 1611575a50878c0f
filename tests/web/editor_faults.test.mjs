// The stage editor as a designer meets it, in headless Chromium with real mouse, key and touch
// input: strokes land where they are drawn, the floor is in view, clicks hit the cell drawn under
// them at every zoom, the state shown is the state, the page fits a phone, and its words are
// right.
import assert from 'node:assert/strict';
import {execFile} from 'node:child_process';
import {readFile, writeFile} from 'node:fs/promises';
import path from 'node:path';
import {describe, it} from 'node:test';
import {promisify} from 'node:util';

import {sim, stageFile} from '../support/web/desktop.mjs';
import {cellPoint, cellsOf, loadShipped, openEditor, recordVerdicts, settled} from '../support/web/editor_page.mjs';
import {useSite} from '../support/web/site_fixture.mjs';

const run = promisify(execFile);
const fixture = useSite();
const kLaptop = {width: 1366, height: 768};
const kPhone = {width: 375, height: 667, isMobile: true, hasTouch: true, deviceScaleFactor: 2};
const cellIndex = (column, cell) => column * 30 + cell;
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function ctrl(page, key, shift = false) {
  await page.keyboard.down('Control');
  if (shift) await page.keyboard.down('Shift');
  await page.keyboard.press(key);
  if (shift) await page.keyboard.up('Shift');
  await page.keyboard.up('Control');
}

describe('a stroke lands where it is drawn', () => {
  it('while the verdict changes in the middle of the drag', async () => {
    const page = await openEditor(fixture, '', kLaptop);
    await loadShipped(page, 1);
    await page.keyboard.press('-');
    await page.evaluate(() => window.cageEditor.view.showColumn(40));
    const before = await cellsOf(page);
    // The hand moves in screen space: the points are where the cells are when the drag starts.
    const from = await cellPoint(page, 34, 0);
    const to = await cellPoint(page, 46, 0);
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    for (let i = 1; i <= 36; ++i) {
      await page.mouse.move(from.x + ((to.x - from.x) * i) / 36, from.y);
      await pause(40);  // long enough for verdicts to come and go
    }
    await page.mouse.up();
    await settled(page);
    const after = await cellsOf(page);
    const changed = [];
    for (let i = 0; i < 9000; ++i) if (after[i] !== before[i]) changed.push([Math.floor(i / 30), i % 30]);
    const expected = [];
    for (let column = 34; column <= 46; ++column) if (before[cellIndex(column, 0)] === '1') expected.push([column, 0]);
    assert.deepEqual(changed, expected);
    await page.close();
  });
});

describe('the floor in view', () => {
  for (const [name, viewport] of [['a laptop', kLaptop], ['a phone', kPhone]]) {
    it(`on ${name}, Stage 1 opens with the floor and the runner in view`, async () => {
      const page = await openEditor(fixture, '', viewport);
      await loadShipped(page, 1);
      const box = await page.$eval('#zoomed', (e) => e.getBoundingClientRect().toJSON());
      for (const cell of [0, 4]) {
        const point = await cellPoint(page, 3, cell);
        assert.ok(point.y > box.top + 16 && point.y < box.bottom, `cell ${cell} at ${point.y}, the view ${box.top}-${box.bottom}`);
      }
      await page.close();
    });
  }

  it('scrolls up and down with the arrow keys and Alt+wheel', async () => {
    const page = await openEditor(fixture, '', kLaptop);
    await page.keyboard.press('+');
    await page.keyboard.press('+');
    const top = () => page.evaluate(() => window.cageEditor.view.top);
    const bottom = await top();
    await page.keyboard.press('ArrowUp');
    assert.ok(await top() < bottom);
    await page.keyboard.press('ArrowDown');
    assert.equal(await top(), bottom);
    const box = await page.$eval('#zoomed', (e) => e.getBoundingClientRect().toJSON());
    await page.mouse.move(box.x + 200, box.y + 100);
    await page.keyboard.down('Alt');
    await page.mouse.wheel({deltaY: -200});
    await page.keyboard.up('Alt');
    await page.waitForFunction((bottom) => window.cageEditor.view.top < bottom, {}, bottom);
    await page.close();
  });

  it('the overview marks the view without covering a row', async () => {
    const page = await openEditor(fixture, '', kLaptop);
    await loadShipped(page, 1);
    await page.evaluate(() => window.cageEditor.view.showColumn(100));
    await pause(100);
    // Every block of a column in the middle of the view, top and bottom rows included, shows as a
    // block on the overview (3 px a cell).
    const wrong = await page.evaluate(() => {
      const canvas = document.getElementById('overview');
      const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      const {model} = window.cageEditor;
      const wrong = [];
      for (const column of [98, 100, 102]) {
        for (const cell of [0, 1, 28, 29]) {
          const at = ((29 - cell) * 3 + 1) * canvas.width + column * 3 + 1;
          const [r, g, b] = pixels.slice(at * 4, at * 4 + 3);
          const red = r > 180 && g < 60 && b < 60;
          if (red) wrong.push({column, cell, block: model.isBlock(column, cell)});
        }
      }
      return wrong;
    });
    assert.deepEqual(wrong, []);
    await page.close();
  });
});

describe('clicks hit the cell drawn under them', () => {
  it('at every zoom, the bottom and top rows included', async () => {
    const page = await openEditor(fixture, '', kLaptop);
    for (let i = 0; i < 14; ++i) await page.keyboard.press('-');  // as far out as it goes
    const scale = await page.evaluate(() => window.cageEditor.view.scale);
    assert.ok(scale < 0.1, `zoom ${scale}`);
    for (const zoom of ['far', 'near']) {
      const missed = [];
      for (const [column, cell] of [[10, 0], [40, 29], [55, 21], [70, 25], [90, 1], [120, 14], [150, 0], [200, 28], [250, 7], [280, 29]]) {
        if (zoom === 'near') {
          await page.evaluate((column, cell) => {  // the cell in the middle of the view
            const {view} = window.cageEditor;
            view.top = 465 - 15 * cell - view.viewHeight() / 2;
            view.showColumn(column);
          }, column, cell);
        }
        const before = await cellsOf(page);
        const point = await cellPoint(page, column, cell);
        await page.mouse.click(point.x, point.y);
        const after = await cellsOf(page);
        const set = [];
        for (let i = 0; i < 9000; ++i) if (after[i] !== before[i]) set.push([Math.floor(i / 30), i % 30]);
        if (JSON.stringify(set) !== JSON.stringify([[column, cell]])) missed.push({column, cell, set});
      }
      assert.deepEqual(missed, [], zoom);
      for (let i = 0; i < 12; ++i) await page.keyboard.press('+');
      assert.ok(await page.evaluate(() => window.cageEditor.view.scale) > 1);
    }
    await page.close();
  });
});

describe('the state shown is the state', () => {
  it('unsaved follows Save, Ctrl+S and undo back to the saved stage', async () => {
    const page = await openEditor(fixture);
    const client = await page.createCDPSession();
    await client.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: path.join(fixture.scratch, 'saves')});
    const unsaved = () => page.$eval('#unsaved', (e) => !e.hidden);
    assert.equal(await unsaved(), false);
    const a = await cellPoint(page, 5, 3);
    await page.mouse.click(a.x, a.y);
    assert.equal(await unsaved(), true);
    await ctrl(page, 'z');
    assert.equal(await unsaved(), false, 'undone back to the opened stage');
    await page.mouse.click(a.x, a.y);
    await page.click('#save');
    assert.equal(await unsaved(), false, 'after Save');
    const b = await cellPoint(page, 6, 3);
    await page.mouse.click(b.x, b.y);
    assert.equal(await unsaved(), true);
    await ctrl(page, 's');
    assert.equal(await unsaved(), false, 'after Ctrl+S');
    await ctrl(page, 'z');
    assert.equal(await unsaved(), true, 'undone past the save');
    await page.close();
  });

  it('a stage opened from a link has nothing to undo', async () => {
    const page = await openEditor(fixture);
    await loadShipped(page, 2);
    // The stage's editor link, as Share gives it.
    await page.click('#share-button');
    await page.waitForFunction(() => document.getElementById('editor-link').value !== '');
    const link = new URL(await page.$eval('#editor-link', (e) => e.value));
    const cells = await cellsOf(page);
    await page.close();
    const opened = await openEditor(fixture, link.hash);
    assert.equal(await opened.$eval('#undo', (e) => e.disabled), true);
    await ctrl(opened, 'z');
    assert.equal(await cellsOf(opened), cells);
    assert.equal(await opened.$eval('#unsaved', (e) => e.hidden), true);
    await opened.close();
  });

  it('never shows the last stage\'s verdict while a new one is checked', async () => {
    const page = await openEditor(fixture);  // the empty stage: cannot be cleared
    await recordVerdicts(page);
    await loadShipped(page, 1);
    const seen = await page.evaluate(() => window.seen);
    const stale = seen.filter(([state, title]) => state === 'working' && title !== 'Checking…');
    assert.deepEqual(stale, []);
    assert.deepEqual(seen.at(-1), ['clear', 'Can be cleared']);
    await page.close();
  });

  it('Ctrl+Z in a drag undoes it, and the rest of the drag draws nothing', async () => {
    const page = await openEditor(fixture);
    await loadShipped(page, 3);
    const before = await cellsOf(page);
    const steps = () => page.evaluate(() => window.cageEditor.model.undoSteps.length);
    const stepsBefore = await steps();
    const a = await cellPoint(page, 4, 8);
    const b = await cellPoint(page, 12, 8);
    await page.mouse.move(a.x, a.y);
    await page.mouse.down();
    await page.mouse.move((a.x + b.x) / 2, a.y, {steps: 6});
    await ctrl(page, 'z');
    await page.mouse.move(b.x, b.y, {steps: 6});
    await page.mouse.up();
    assert.equal(await cellsOf(page), before);
    await page.click('#redo');  // the drag's first half, as one step
    const redone = await cellsOf(page);
    await page.click('#undo');
    assert.equal(await cellsOf(page), before);
    assert.notEqual(redone, before);
    assert.equal(await steps(), stepsBefore, 'one step only');
    await page.close();
  });

  it('Esc cancels a rectangle', async () => {
    const page = await openEditor(fixture);
    await page.keyboard.press('r');
    const before = await cellsOf(page);
    const a = await cellPoint(page, 4, 4);
    const b = await cellPoint(page, 9, 9);
    await page.mouse.move(a.x, a.y);
    await page.mouse.down();
    await page.mouse.move(b.x, b.y, {steps: 5});
    await page.keyboard.press('Escape');
    await page.mouse.up();
    assert.equal(await cellsOf(page), before);
    assert.equal(await page.$eval('#undo', (e) => e.disabled), true);
    await page.close();
  });

  it('a drag past the edge of the view scrolls it and draws on', async () => {
    const page = await openEditor(fixture, '', kLaptop);
    const left = () => page.evaluate(() => window.cageEditor.view.left);
    const start = await left();
    const box = await page.$eval('#zoomed', (e) => e.getBoundingClientRect().toJSON());
    const a = await cellPoint(page, 20, 6);
    await page.mouse.move(a.x, a.y);
    await page.mouse.down();
    await page.mouse.move(box.right + 40, a.y, {steps: 10});
    await pause(600);
    await page.mouse.up();
    assert.ok(await left() > start + 100, `the view's left went from ${start} to ${await left()}`);
    const cells = await cellsOf(page);
    const lastColumn = Math.floor((await left() + (await page.evaluate(() => window.cageEditor.view.viewWidth()))) / 50) - 1;
    for (let column = 20; column <= lastColumn; ++column) {
      assert.equal(cells[cellIndex(column, 6)], '1', `column ${column}`);
    }
    await page.close();
  });
});

describe('a file the game reads otherwise than the editor shows it', () => {
  const stepWithX = () => {
    let text = '';
    for (let column = 0; column < 300; ++column) {
      const cells = Array.from({length: 30}, (_, cell) => (cell < (column < 30 ? 1 : 2) ? '1' : '0'));
      if (column === 30) cells[2] = 'x';  // above the first cell of a one-cell step
      text += cells.join('');
    }
    return text;
  };
  const withCrLf = async () => {
    const stage = await readFile(stageFile(1), 'latin1');
    return Array.from({length: 300}, (_, i) => stage.slice(i * 30, i * 30 + 30)).join('\r\n');
  };
  const checked = async (file) => run(sim, ['check', file]).then(({stdout}) => stdout, (e) => e.stdout);
  for (const [name, content] of [['an x above a step', stepWithX], ['CRLF line breaks', withCrLf]]) {
    it(`with ${name}: says what the game does with the file as it is, as cagerunner-sim check does`, async () => {
      const file = path.join(fixture.scratch, 'odd.txt');
      await writeFile(file, await content(), 'latin1');
      const page = await openEditor(fixture);
      await (await page.$('#file')).uploadFile(file);
      await page.waitForFunction(() => /The game plays the file as it is/.test(document.getElementById('notice').textContent),
                                 {timeout: 30000});
      const notice = await page.$eval('#notice', (e) => e.textContent);
      const report = await checked(file);
      const clearable = /^clearable: yes \((\d+) frames? of Space\)/m.exec(report);
      if (clearable) {
        assert.match(notice, new RegExp(`it can be cleared \\(${clearable[1]} jumps?\\)`), notice);
      } else {
        const end = /ends at column (\d+)/.exec(report)[1];
        assert.match(notice, new RegExp(`cannot be cleared \\(the best attempt ends at column ${end}\\)`), notice);
        assert.match(notice, /moves the rest of the course/);
      }
      // The verdict shown is on the stage the editor saves, and says so.
      const saved = path.join(fixture.scratch, 'saved.txt');
      await writeFile(saved, await cellsOf(page));
      const {verdict} = await settled(page);
      const savedReport = await checked(saved);
      assert.equal(verdict.cleared, /^clearable: yes/m.test(savedReport));
      assert.match(notice, /verdict above is on the stage as the editor shows it and will save it/);
      await page.close();
    });
  }
});

describe('a phone', () => {
  it('has no sideways scroll, a small header and the course high on the screen', async () => {
    const page = await openEditor(fixture, '', kPhone);
    const layout = await page.evaluate(() => ({
      width: document.scrollingElement.scrollWidth,
      header: document.querySelector('header').getBoundingClientRect().height,
      course: document.getElementById('zoomed').getBoundingClientRect().top,
    }));
    assert.ok(layout.width <= 375, `the page is ${layout.width} px wide`);
    assert.ok(layout.header <= 667 / 6, `the header is ${layout.header} px tall`);
    assert.ok(layout.course <= 240, `the course starts at y = ${layout.course}`);
    await page.screenshot({path: path.join(fixture.scratch, 'phone.png')});
    await page.close();
  });
});

describe('words', () => {
  for (const [name, content, says] of [
    ['one byte too many', '0'.repeat(9001), /1 byte after/],
    ['one cell missing', '0'.repeat(8999), /1 missing cell read/],
  ]) {
    it(`says ${name} in the singular`, async () => {
      const file = path.join(fixture.scratch, 'one.txt');
      await writeFile(file, content);
      const page = await openEditor(fixture);
      await (await page.$('#file')).uploadFile(file);
      await page.waitForFunction(() => document.getElementById('notice').textContent.startsWith('one.txt'));
      assert.match(await page.$eval('#notice', (e) => e.textContent), says);
      await page.close();
    });
  }

  it('a damaged link in the address bar asks nothing and says what is wrong once', async () => {
    const page = await openEditor(fixture);
    const a = await cellPoint(page, 5, 3);
    await page.mouse.click(a.x, a.y);  // unsaved changes
    const asked = [];
    page.on('dialog', async (dialog) => {
      asked.push(dialog.type());
      await dialog.dismiss();
    });
    await page.evaluate(() => { location.hash = '#stage=1r' + 'A'.repeat(40); });
    await page.waitForFunction(() => /wrong length/.test(document.getElementById('notice').textContent));
    assert.deepEqual(asked, []);
    const notice = await page.$eval('#notice', (e) => e.textContent);
    assert.equal(notice.match(/stage link/gi).length, 1, notice);
    assert.match(notice, /above/);
    await page.close();
  });
});
