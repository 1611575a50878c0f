// The stage editor in headless Chromium: the live verdict as a wall is drawn and taken away, the
// route against `cagerunner-sim solve` and `trace`, undo and redo, saving, and stage links read
// and written by the same codec as `cagerunner-sim link` and `unlink`.
import assert from 'node:assert/strict';
import {execFile} from 'node:child_process';
import {readFile, stat, writeFile} from 'node:fs/promises';
import path from 'node:path';
import {describe, it} from 'node:test';
import {promisify} from 'node:util';

import {sim, stageFile} from '../support/web/desktop.mjs';
import {cellsOf, drag, loadShipped, openEditor as openEditorPage, recordVerdicts, settled} from '../support/web/editor_page.mjs';
import {useSite} from '../support/web/site_fixture.mjs';

const run = promisify(execFile);
const fixture = useSite();

const openEditor = (fragment) => openEditorPage(fixture, fragment);

const fileText = async (file) => (await readFile(file)).toString('latin1');

async function linkOnPage(page) {
  await page.click('#share-button');
  const game = await page.$eval('#game-link', (e) => e.value);
  const editor = await page.$eval('#editor-link', (e) => e.value);
  await page.click('#share-close');
  assert.match(game, /\/index\.html#stage=/);
  assert.equal(editor.split('#')[1], game.split('#')[1]);
  return game.split('#stage=')[1];
}

describe('the live verdict', () => {
  it('says a wall cannot be cleared at its column, and can be once it is gone', async () => {
    const page = await openEditor();
    const shipped = await loadShipped(page, 1);
    assert.equal(shipped.verdict.cleared, true);
    const original = await cellsOf(page);

    await page.keyboard.press('r');  // the rectangle tool
    const wall = 12;
    await drag(page, [wall, 29], [wall, 0]);
    const blocked = await settled(page);
    assert.equal(blocked.verdict.cleared, false);
    assert.ok(Math.abs(blocked.verdict.endColumn - wall) <= 1,
              `the wall is column ${wall}, the verdict names ${blocked.verdict.endColumn}`);
    assert.match(await page.$eval('#verdict', (e) => e.innerText), /Cannot be cleared/);
    assert.match(await page.$eval('#verdict-detail', (e) => e.textContent), new RegExp(`column ${blocked.verdict.endColumn}`));
    const walled = await cellsOf(page);

    await page.keyboard.down('Control');
    await page.keyboard.press('z');
    await page.keyboard.up('Control');
    assert.equal(await cellsOf(page), original);
    assert.equal((await settled(page)).verdict.cleared, true);
    await page.keyboard.down('Control');
    await page.keyboard.press('y');
    await page.keyboard.up('Control');
    assert.equal(await cellsOf(page), walled);
    assert.equal((await settled(page)).verdict.cleared, false);

    // The wall taken away again with the rectangle tool, starting on one of its blocks.
    await drag(page, [wall, 29], [wall, 1]);
    const cleared = await settled(page);
    assert.equal(cleared.verdict.cleared, true);
    assert.match(await page.$eval('#verdict', (e) => e.innerText), /Can be cleared/);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  // A stage just opened is answered by the solver's quick check before its whole search has found
  // the route: the bar says what the whole verdict then says, and says it first.
  it('says whether a stage just opened can be cleared before its route is found, as the whole verdict does', async () => {
    const page = await openEditor();
    await recordVerdicts(page);
    const cases = [
      {open: () => loadShipped(page, 1), quick: ['quick-clear', 'Can be cleared'], whole: ['clear', 'Can be cleared']},
      {open: async () => {
        await page.click('#new');
        return settled(page);
      }, quick: ['quick-blocked', 'Cannot be cleared'], whole: ['blocked', 'Cannot be cleared']},
      {open: () => loadShipped(page, 4), quick: ['quick-clear', 'Can be cleared'], whole: ['clear', 'Can be cleared']},
    ];
    for (const {open, quick, whole} of cases) {
      await page.evaluate(() => window.seen.splice(0));
      const verdict = await open();
      const seen = await page.evaluate(() => window.seen);
      const said = (pair) => seen.findIndex(([state, title]) => state === pair[0] && title === pair[1]);
      assert.ok(said(quick) >= 0, `${quick} in ${JSON.stringify(seen)}`);
      assert.ok(said(quick) < said(whole), JSON.stringify(seen));
      // Nothing else is said in between but the checking.
      const between = seen.slice(said(quick), said(whole)).filter(([state]) => state !== quick[0]);
      assert.deepEqual(between, []);
      assert.equal(verdict.verdict.cleared, whole[0] === 'clear');
      assert.ok(verdict.answerLatency < verdict.latency, JSON.stringify(verdict));
    }
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  it('draws the route cagerunner-sim solve finds, frame by frame as trace plays it', async () => {
    const page = await openEditor();
    const {verdict} = await loadShipped(page, 2);
    assert.equal(verdict.cleared, true);
    const solved = path.join(fixture.scratch, 'stage2.input');
    await writeFile(solved, (await run(sim, ['solve', stageFile(2)])).stdout);
    const trace = (await run(sim, ['trace', stageFile(2), solved], {maxBuffer: 1 << 26})).stdout
        .split('\n').filter((l) => l.includes(',run,')).map((l) => l.split(','));
    assert.equal(verdict.route.length / 5, trace.length);
    for (let frame = 0; frame < trace.length; ++frame) {
      const [x, y, firstColumn] = verdict.route.slice(frame * 5, frame * 5 + 3);
      assert.deepEqual([x, y, firstColumn], [Number(trace[frame][2]), Number(trace[frame][3]), Number(trace[frame][5])],
                       `run frame ${frame + 1}`);
    }
    // Its jumps are the solver's Space frames.
    const space = (await readFile(solved, 'utf8')).split('\n').filter((l) => /^\d/.test(l)).map(Number);
    const jumps = [];
    for (let frame = 0; frame < trace.length; ++frame) if (verdict.route[frame * 5 + 4]) jumps.push(frame + 1);
    assert.deepEqual(jumps, space);
    assert.equal(verdict.jumps, space.length);
    await page.close();
  });
});

describe('a burst of changes', () => {
  it('shows the verdict of the last stage only, the one cagerunner-sim check gives', async () => {
    const page = await openEditor();
    await loadShipped(page, 4);
    const before = await page.evaluate(() => window.cageEditor.verdicts.length);
    // Ten changes in one task: each drops the verdict under way.
    await page.evaluate(() => {
      const {model} = window.cageEditor;
      for (let i = 0; i < 10; ++i) model.setCell(20 + 25 * i, 1 + (i % 3), 1);
    });
    const last = await settled(page);
    const shown = await page.evaluate((before) => window.cageEditor.verdicts.slice(before), before);
    assert.equal(shown.length, 1, 'one verdict, for the last stage');
    const file = path.join(fixture.scratch, 'burst.txt');
    await writeFile(file, await cellsOf(page));
    const checked = await run(sim, ['check', file]).then(({stdout}) => stdout, (e) => e.stdout);
    if (last.verdict.cleared) {
      assert.match(checked, new RegExp(`tightest jump can start on ${last.verdict.tightestWindow} frame`));
    } else {
      assert.match(checked, new RegExp(`ends at column ${last.verdict.endColumn}\n`));
    }
    await page.close();
  });
});

describe('drawing', () => {
  it('undoes and redoes every stroke to the exact cells', async () => {
    const page = await openEditor();
    await loadShipped(page, 3);
    const states = [await cellsOf(page)];
    const strokes = [[[3, 10], [9, 14]], [[5, 3], [5, 3]], [[2, 0], [12, 0]], [[4, 12], [4, 20]]];
    for (const [from, to] of strokes) {
      await drag(page, from, to);
      states.push(await cellsOf(page));
    }
    await page.keyboard.press('r');
    await drag(page, [14, 5], [18, 9]);
    states.push(await cellsOf(page));
    assert.equal(new Set(states).size, states.length, 'every stroke changed the stage');
    for (let i = states.length - 2; i >= 0; --i) {
      await page.click('#undo');
      assert.equal(await cellsOf(page), states[i], `undo to state ${i}`);
    }
    for (let i = 1; i < states.length; ++i) {
      await page.keyboard.down('Control');
      await page.keyboard.down('Shift');
      await page.keyboard.press('z');
      await page.keyboard.up('Shift');
      await page.keyboard.up('Control');
      assert.equal(await cellsOf(page), states[i], `redo to state ${i}`);
    }
    await page.close();
  });

  it('saves the stage drawn byte for byte, and its link unlinks to the same file', async () => {
    const page = await openEditor();
    await loadShipped(page, 4);
    await drag(page, [6, 8], [11, 8]);
    const drawn = await cellsOf(page);
    const downloads = path.join(fixture.scratch, 'downloads');
    const client = await page.createCDPSession();
    await client.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});
    await page.click('#save');
    const saved = path.join(downloads, 'stage.txt');
    for (let i = 0; i < 100 && !(await stat(saved).catch(() => null)); ++i) {
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    const bytes = await fileText(saved);
    assert.equal(bytes, drawn);
    assert.equal(bytes.length, 9000);
    const unlinked = (await run(sim, ['unlink', await linkOnPage(page)])).stdout;
    assert.equal(unlinked, bytes);
    assert.equal(await page.$eval('#unsaved', (e) => e.hidden), true);
    await page.close();
  });
});

describe('play and leave', () => {
  it('plays the stage drawn in the game and comes back to the drawing where it was', async () => {
    const page = await openEditor();
    await loadShipped(page, 2);
    await page.keyboard.press('End');
    await drag(page, [290, 10], [293, 10]);
    const before = await page.evaluate(() => ({cells: window.cageEditor.model.text(),
                                                left: window.cageEditor.view.left}));
    const code = await linkOnPage(page);
    await page.click('#play-button');
    await page.waitForFunction(() => !document.getElementById('play').hidden);
    const src = await page.$eval('#play-frame', (e) => e.src);
    assert.equal(src.split('#stage=')[1], code);
    const game = await (await page.$('#play-frame')).contentFrame();
    await game.waitForFunction(() => document.getElementById('status')?.textContent === '',
                               {timeout: 30000});
    await game.focus('#screen');
    await page.keyboard.press('Enter');  // the title: the stage starts at once
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => document.getElementById('play').hidden);
    assert.equal(await page.$eval('#play-frame', (e) => e.src), 'about:blank');
    const after = await page.evaluate(() => ({cells: window.cageEditor.model.text(),
                                               left: window.cageEditor.view.left}));
    assert.deepEqual(after, before);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  it('asks before leaving with unsaved changes, and not once they are saved', async () => {
    const page = await openEditor();
    const client = await page.createCDPSession();
    await client.send('Browser.setDownloadBehavior',
                      {behavior: 'allow', downloadPath: path.join(fixture.scratch, 'leave')});
    const asked = [];
    page.on('dialog', async (dialog) => {
      asked.push(dialog.type());
      await dialog.dismiss();  // stay
    });
    await drag(page, [3, 3], [6, 3]);
    await page.goto('about:blank').catch(() => {});
    assert.deepEqual(asked, ['beforeunload']);
    assert.match(page.url(), /editor\.html/);
    await page.click('#save');
    await page.goto('about:blank');
    assert.deepEqual(asked, ['beforeunload']);
    await page.close();
  });
});

describe('stage files and links', () => {
  const random = (n, share, seed) => {
    let s = seed;
    const next = () => (s = (s * 1103515245 + 12345) % 2147483648) / 2147483648;
    return Array.from({length: n}, () => (next() < share ? '1' : '0')).join('');
  };
  const randomBytes = (n, seed) => {
    let s = seed;
    return Buffer.from(Array.from({length: n}, () => (s = (s * 1103515245 + 12345) % 2147483648) >> 16 & 255));
  };
  const cases = [
    ['all open', '0'.repeat(9000)],
    ['all blocks', '1'.repeat(9000)],
    ['random cells', random(9000, 0.5, 1)],
    ['random cells, few blocks', random(9000, 0.08, 2)],
    ['random bytes, longer than a stage', randomBytes(12000, 3)],
    ['a stage with line breaks', '1'.repeat(4000) + '\n' + '0'.repeat(4999) + '\r\n' + '1'.repeat(100)],
  ];
  for (const [name, content] of cases) {
    it(`reads ${name} as the game does, and its link round-trips through cagerunner-sim`, async () => {
      const file = path.join(fixture.scratch, 'upload.txt');
      await writeFile(file, content);
      const page = await openEditor();
      const input = await page.$('#file');
      await input.uploadFile(file);
      await page.waitForFunction(() => document.getElementById('notice').textContent.startsWith('upload.txt'));
      const read = await cellsOf(page);
      const bytes = Buffer.from(content);
      const asTheGameReads = Array.from({length: 9000}, (_, i) => (bytes[i] === 49 ? '1' : '0')).join('');
      assert.equal(read, asTheGameReads);
      const notice = await page.$eval('#notice', (e) => e.textContent);
      if (bytes.length !== 9000 || /[^01]/.test(bytes.toString('latin1'))) {
        assert.match(notice, /Read as the game reads it/);
      }
      const code = await linkOnPage(page);
      assert.ok(code.length <= 2000, `${code.length} characters`);
      assert.equal(code, (await run(sim, ['link', file])).stdout.trim());
      assert.equal((await run(sim, ['unlink', code])).stdout, read);
      await page.close();
      const opened = await openEditor('#stage=' + code);
      assert.equal(await cellsOf(opened), read);
      await opened.close();
    });
  }

  it('says a damaged editor link is damaged and offers the four stages', async () => {
    for (const code of ['9zAAAA', '1r' + 'A'.repeat(40), '1z<b>bold</b>']) {
      const page = await openEditor('#stage=' + code);
      const notice = await page.$eval('#notice', (e) => e.textContent);
      // Said once, and the four stages are above.
      assert.match(notice, /^Stage link .*\. Start from one of the four stages above/);
      assert.equal(notice.match(/stage link/gi).length, 1, notice);
      assert.equal(await page.$eval('#notice', (e) => e.children.length), 0, 'text only');
      assert.equal(await cellsOf(page), '0'.repeat(9000));
      assert.equal(await page.$$eval('[data-stage]', (b) => b.length), 4);
      await page.close();
    }
  });
});
