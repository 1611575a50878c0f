// Play from a column: the game page given `#stage=CODE&from=N` plays as `cagerunner-sim play
// --stage FILE --from-column N` does (cleared with the route's remaining inputs), and the editor
// opens it from the column picked by T or on the column numbers, or says the route never reaches
// the column and offers the furthest one it does.
import assert from 'node:assert/strict';
import {execFile} from 'node:child_process';
import {cp, writeFile} from 'node:fs/promises';
import path from 'node:path';
import {describe, it} from 'node:test';
import {promisify} from 'node:util';

import {playPage} from '../support/web/browser.mjs';
import {Keys, sim, simPlay, stageFile} from '../support/web/desktop.mjs';
import {cellPoint, loadShipped, openEditor, rulerPoint} from '../support/web/editor_page.mjs';
import {useSite} from '../support/web/site_fixture.mjs';

const run = promisify(execFile);
const served = {};  // URL path -> file: the keys scripts written by the tests
const fixture = useSite({extra: served});

describe('a game link from a column', () => {
  const cases = [[3, 150], [4, 40], [2, 260]];
  for (const [stage, column] of cases) {
    it(`plays stage ${stage} from column ${column} as cagerunner-sim play --from-column does`, async () => {
      const file = path.join(fixture.scratch, `from-${stage}.txt`);
      await cp(stageFile(stage), file);
      const solved = (await run(sim, ['solve', file], {maxBuffer: 1 << 24})).stdout;
      const inputFile = path.join(fixture.scratch, `from-${stage}.input`);
      await writeFile(inputFile, solved);
      const traced = await run(sim, ['trace', file, inputFile, '--from-column', String(column)],
                               {maxBuffer: 1 << 26});
      const from = Number(/in run frame (\d+)/.exec(traced.stderr)[1]);
      const last = Number(/^end,clear,(\d+)$/m.exec(traced.stdout)[1]);
      // Enter on the title, then the route's inputs after the frame the run starts from.
      const keys = new Keys().press(2, 'enter');
      for (const line of solved.split('\n')) {
        const spec = line.replace(/#.*/, '').trim();
        if (!spec) continue;
        const [a, b = a] = spec.split('-').map(Number);
        for (let f = Math.max(a, from + 1); f <= b; ++f) keys.press(2 + f - from, 'space');
      }
      const cleared = 2 + (last - from) + 2;
      const closeAt = cleared + 5;
      const name = `/from-${stage}.keys`;
      const keysFile = path.join(fixture.scratch, name);
      await writeFile(keysFile, keys.text());
      served[name] = keysFile;
      const code = (await run(sim, ['link', file])).stdout.trim();
      const query = new URLSearchParams({keys: name.slice(1), 'close-at': String(closeAt)});
      query.set('unpaced', '');
      const url = `${fixture.server.url}index.html?${query}#stage=${code}&from=${column}`;
      const {page, lines} = await playPage(fixture.browser, url);
      const notice = await page.$eval('#stage-link-from', (e) => e.textContent).catch(() => null);
      await page.close();
      const desktop = await simPlay(keysFile, ['--close-at', String(closeAt), '--stage', file,
                                               '--from-column', String(column)]);
      assert.equal(desktop.status, 0, desktop.errors);
      assert.deepEqual(desktop.lines.slice(0, 2), ['3,SceneStage1', `${cleared},SceneStageClear`]);
      const gameLines = lines.filter(({type}) => type === 'log').map(({text}) => text);
      assert.deepEqual(gameLines, desktop.lines);
      assert.match(notice, new RegExp(`reaches column ${column}\\.`));
    });
  }
});

describe('the editor plays from a column', () => {
  // The column the editor's game frame plays from (a game waiting at its title is handed the stage
  // and the moment; else the frame loads the stage's link with &from=N).
  const playedFrom = (page) => page.$eval('#play-frame', (e) => e.dataset.from);

  // The game page the editor loaded beforehand, once it waits at its title.
  async function waitingGame(page) {
    await page.waitForFunction(() => {
      const frame = document.getElementById('play-frame');
      return frame.src.endsWith('index.html#wait') && frame.contentDocument?.readyState === 'complete' &&
          frame.contentWindow.cageGame?.playFromColumn;
    }, {timeout: 60000});
    const frame = await (await page.$('#play-frame')).contentFrame();
    await frame.waitForFunction(() => document.getElementById('status')?.textContent === '',
                                {timeout: 60000});
    return frame;
  }

  it('from the cell under the pointer with T, and from a column number', async () => {
    const page = await openEditor(fixture);
    await loadShipped(page, 1);
    await page.evaluate(() => window.cageEditor.view.showColumn(150));
    const cell = await cellPoint(page, 150, 3);
    await page.mouse.move(cell.x, cell.y);
    await page.keyboard.press('t');
    await page.waitForFunction(() => !document.getElementById('play').hidden);
    assert.equal(await playedFrom(page), '150');
    const game = await (await page.$('#play-frame')).contentFrame();
    await game.waitForSelector('#stage-link-from', {timeout: 60000});
    assert.match(await game.$eval('#stage-link-from', (e) => e.textContent), /reaches column 150\./);
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => document.getElementById('play').hidden);

    const number = await rulerPoint(page, 152);
    await page.mouse.click(number.x, number.y);
    await page.waitForFunction(() => !document.getElementById('play').hidden);
    assert.equal(await playedFrom(page), '152');
    await page.click('#play-close');
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  // A game page waiting at its title in the editor's frame is handed the stage and the moment the
  // editor's solver found; it must be the moment cagerunner-sim starts the same run from (its
  // trace's row of that frame: the runner's x, y, vertical speed and landing), and the run starts
  // at once, without the title's Enter.
  it('hands a game waiting at its title the moment cagerunner-sim starts from, and the run starts', async () => {
    const page = await openEditor(fixture);
    await loadShipped(page, 3);
    const frame = await waitingGame(page);
    // What the game refuses, staying at its title: a moment after the course has ended (it
    // would scroll the course past its last column), and a damaged code.
    const code3 = (await run(sim, ['link', stageFile(3)])).stdout.trim();
    for (const [code, frameNumber] of [[code3, 100000], [code3, -1], ['%%damaged', 10]]) {
      const moment = {frame: frameNumber, x: 150, y: 435, speedY: 0, landing: 0};
      assert.equal(await frame.evaluate((c, m) => window.cageGame.playFromColumn(c, 20, m), code, moment),
                   false, `${code.slice(0, 10)} from frame ${frameNumber}`);
    }
    await frame.evaluate(() => {
      const play = window.cageGame.playFromColumn;
      window.cageGame.playFromColumn = (...args) => (window.handed = {args, started: play(...args)}).started;
    });
    await page.evaluate(() => window.cageEditor.view.showColumn(150));
    const cell = await cellPoint(page, 150, 8);
    await page.mouse.move(cell.x, cell.y);
    await page.keyboard.press('t');
    await page.waitForFunction(() => !document.getElementById('play').hidden);
    const game = await (await page.$('#play-frame')).contentFrame();
    assert.equal(game, frame, 'the waiting game page plays');
    const handed = await game.evaluate(() => window.handed);
    assert.equal(handed.started, true);
    const [code, column, moment] = handed.args;
    assert.equal(column, 150);
    assert.equal(code, code3);

    const file = path.join(fixture.scratch, 'handed-3.txt');
    await cp(stageFile(3), file);
    const inputFile = path.join(fixture.scratch, 'handed-3.input');
    await writeFile(inputFile, (await run(sim, ['solve', file], {maxBuffer: 1 << 24})).stdout);
    const from = await run(sim, ['trace', file, inputFile, '--from-column', '150'], {maxBuffer: 1 << 26});
    const frameNumber = Number(/in run frame (\d+)/.exec(from.stderr)[1]);
    const whole = (await run(sim, ['trace', file, inputFile], {maxBuffer: 1 << 26})).stdout;
    const row = whole.split('\n').find((line) => line.startsWith(`${frameNumber},run,`)).split(',');
    assert.deepEqual(moment, {frame: frameNumber, x: Number(row[2]), y: Number(row[3]),
                              speedY: Number(row[4]), landing: Number(row[6])});
    await game.waitForSelector('#stage-link-from');
    assert.match(await game.$eval('#stage-link-from', (e) => e.textContent), /reaches column 150\./);
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => document.getElementById('play').hidden);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  // Handing the stage over is not enough: the game page waiting at its title must go on and play
  // the run, a new picture every frame (the title stands still), the first of them soon.
  it('the game page handed a column plays the run at once', async () => {
    const page = await openEditor(fixture);
    await loadShipped(page, 1);
    const frame = await waitingGame(page);
    await frame.evaluate(() => {
      // Every frame presented after the hand-over: whether its picture was the last one again.
      window.afterHandOver = null;
      const present = window.cageGame.present;
      window.cageGame.present = (unchanged) => {
        window.afterHandOver?.push(Boolean(unchanged));
        return present(unchanged);
      };
      const play = window.cageGame.playFromColumn;
      window.cageGame.playFromColumn = (...args) => {
        const started = play(...args);
        if (started) window.afterHandOver = [];
        return started;
      };
    });
    await page.evaluate(() => window.cageEditor.view.showColumn(150));
    const cell = await cellPoint(page, 150, 8);
    await page.mouse.move(cell.x, cell.y);
    await page.keyboard.press('t');
    await page.waitForFunction(() => !document.getElementById('play').hidden);
    await frame.waitForFunction(() => Array.isArray(window.afterHandOver), {timeout: 10000});
    const kFrames = 30;
    await frame.waitForFunction((count) => window.afterHandOver.length >= count, {timeout: 10000}, kFrames)
        .catch(() => assert.fail('the game page presented no run after the hand-over'));
    const pictures = await frame.evaluate((count) => window.afterHandOver.slice(0, count), kFrames);
    assert.deepEqual(pictures, Array(kFrames).fill(false), 'each frame of the run a new picture');
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => document.getElementById('play').hidden);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  // A game page is loaded beforehand again a moment after each game closes, while the designer
  // draws: it must leave the keyboard to the editor (the keys pressed next zoom and draw, not go
  // to the hidden game).
  it('the game page loaded again after a game closes leaves the keyboard to the editor', async () => {
    const page = await openEditor(fixture);
    await loadShipped(page, 1);
    await waitingGame(page);
    await page.keyboard.press('p');
    await page.waitForFunction(() => !document.getElementById('play').hidden);
    // The game page playing the stage drawn, loaded (Esc inside it is listened to once it is).
    await page.waitForFunction(() => {
      const frame = document.getElementById('play-frame');
      return !frame.src.endsWith('#wait') && frame.contentDocument?.readyState === 'complete' &&
          frame.contentDocument.getElementById('status')?.textContent === '';
    }, {timeout: 60000});
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => document.getElementById('play').hidden);
    await page.waitForFunction(() => document.getElementById('play-frame').src.endsWith('index.html#wait'),
                               {timeout: 10000});
    await waitingGame(page);  // its runtime has started
    assert.notEqual(await page.evaluate(() => document.activeElement?.id), 'play-frame');
    const scale = () => page.evaluate(() => window.cageEditor.view.scale);
    const before = await scale();
    await page.keyboard.press('+');
    assert.ok(await scale() > before, 'the editor zoomed in');
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  it('says a column the route never reaches, and offers the furthest it does', async () => {
    const page = await openEditor(fixture);
    await loadShipped(page, 2);
    const before = await page.evaluate(() => window.cageEditor.model.text());
    await page.keyboard.press('End');
    const number = await rulerPoint(page, 296);
    await page.mouse.click(number.x, number.y);
    await page.waitForFunction(() => /never reaches column 296/.test(document.getElementById('notice').textContent));
    assert.equal(await page.$eval('#play', (e) => e.hidden), true, 'nothing played');
    const offer = await page.$eval('#notice button', (e) => e.textContent);
    const furthest = Number(/column (\d+)/.exec(offer)[1]);
    assert.ok(furthest < 296 && furthest > 280, offer);
    await page.click('#notice button');
    await page.waitForFunction(() => !document.getElementById('play').hidden);
    assert.equal(await playedFrom(page), String(furthest));
    await page.click('#play-close');
    assert.equal(await page.evaluate(() => window.cageEditor.model.text()), before);
    assert.deepEqual(page.errors, []);
    await page.close();
  });
});
