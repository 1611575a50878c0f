// The browser build in headless Chromium against the desktop build: the same keys scripts give
// the same console lines as `cagerunner-sim play`, the same frames look the same, and the page
// logs nothing it does not mean to.
import assert from 'node:assert/strict';
import {cp, readFile, rm, writeFile} from 'node:fs/promises';
import path from 'node:path';
import {describe, it} from 'node:test';

import {playPage} from '../support/web/browser.mjs';
import {framesUntilLost, Keys, repo, simPlay, solvedStage, toStage} from '../support/web/desktop.mjs';
import {compareFrames, kTolerance} from '../support/web/frames.mjs';
import {site, useSite} from '../support/web/site_fixture.mjs';
import {startServer} from '../../web/tools/static_server.mjs';

const served = {};  // URL path -> file: the keys scripts written by the tests
const fixture = useSite({extra: served});

let scripts = 0;
async function writeKeys(keys) {
  const name = `/play-${++scripts}.keys`;
  const file = path.join(fixture.scratch, name);
  await writeFile(file, keys.text());
  served[name] = file;
  return {name, file};
}

// Console lines the page must not print: anything but the game's own lines and `expected`.
function unexpectedLines(lines, expected = []) {
  return lines.filter(({type, text}) => {
    if (type === 'log' && /^(\d+,Scene\w+|exit,-?\d+)$/.test(text)) return false;
    return !expected.some((pattern) => pattern.test(text));
  });
}

// Plays the script on the page (as fast as the page goes) and with `cagerunner-sim play`.
async function playBoth(keys, {closeAt, shots = [], simArgs = [], on = fixture.server} = {}) {
  const {name, file} = await writeKeys(keys);
  const query = new URLSearchParams({keys: name.slice(1), 'close-at': String(closeAt)});
  query.set('unpaced', '');
  if (shots.length) query.set('shots', shots.join(','));
  const {page, lines} = await playPage(fixture.browser, `${on.url}index.html?${query}`);
  const shotUrls = await page.evaluate(() => window.cageShots);
  const status = await page.$eval('#status', (e) => e.textContent);
  await page.close();
  const desktopShots =
      shots.map((frame) => path.join(fixture.scratch, `${path.basename(file)}-${frame}.png`));
  const desktop = await simPlay(file, [
    '--close-at', String(closeAt), ...simArgs,
    ...shots.flatMap((frame, i) => ['--shot', `${frame}=${desktopShots[i]}`]),
  ]);
  const gameLines = lines.filter(({type}) => type === 'log').map(({text}) => text);
  return {lines, gameLines, status, desktop, shotUrls, desktopShots};
}

// Each named frame of the page against the desktop's screenshot of it.
async function assertFramesMatch(t, played, frames) {
  const page = await fixture.browser.newPage();
  try {
    for (const [i, [screen, frame]] of Object.entries(frames).entries()) {
      const desktop = 'data:image/png;base64,' +
                      (await readFile(played.desktopShots[i])).toString('base64');
      const result = await compareFrames(page, played.shotUrls[frame], desktop,
                                         {hasText: !screen.startsWith('run')});
      t.diagnostic(`${screen} (frame ${frame}): ${JSON.stringify(result)}`);
      assert.ok(result.outside === 0,
                `${screen} (frame ${frame}) differs from the desktop's beyond the tolerance ` +
                `(${JSON.stringify(kTolerance)}): ${JSON.stringify(result)}`);
    }
  } finally {
    await page.close();
  }
}

describe('the same keys give the same scene lines as on the desktop', () => {
  for (const stage of [1, 2, 3, 4]) {
    it(`clears stage ${stage} from the title with the solver's inputs`, async (t) => {
      const {space, runFrames} = await solvedStage(stage, fixture.scratch);
      const keys = new Keys();
      const enter = toStage(keys, stage);
      for (const frame of space) keys.press(enter + frame, 'space');
      const cleared = enter + runFrames + 2;
      keys.press(cleared + 3, 'enter');
      // The stage-clear screen of the first stage is compared with the desktop's too.
      const frames = stage === 1 ? {stageClear: cleared + 2} : {};
      const played = await playBoth(keys, {closeAt: cleared + 10, shots: Object.values(frames)});
      assert.equal(played.desktop.status, 0);
      assert.ok(played.desktop.lines.some((l) => l.endsWith(',SceneStageClear')),
                `the desktop does not clear stage ${stage}: ${played.desktop.lines}`);
      assert.deepEqual(played.gameLines, played.desktop.lines);
      await assertFramesMatch(t, played, frames);
      assert.deepEqual(unexpectedLines(played.lines), []);
    });
  }

  it('loses, retries twice, goes back to the stage select, plays another stage, then the title',
     async () => {
       const lost1 = await framesUntilLost(1);
       const lost2 = await framesUntilLost(2);
       const keys = new Keys();
       const enter = toStage(keys, 1);
       const gameOver = enter + lost1 + 2;
       const retry1 = gameOver + 3;
       keys.press(retry1, 'enter');
       const gameOver2 = retry1 + lost1 + 1;
       const retry2 = gameOver2 + 3;
       keys.press(retry2, 'enter');
       const gameOver3 = retry2 + lost1 + 1;
       keys.press(gameOver3 + 2, 'down').press(gameOver3 + 4, 'enter');
       const select = gameOver3 + 5;
       keys.press(select + 2, 'down').press(select + 4, 'enter');
       const gameOver4 = select + 4 + lost2 + 2;
       keys.press(gameOver4 + 2, 'down').press(gameOver4 + 4, 'down').press(gameOver4 + 6, 'enter');
       const title = gameOver4 + 7;
       const played = await playBoth(keys, {closeAt: title + 5});
       assert.equal(played.desktop.status, 0);
       assert.equal(played.desktop.lines.filter((l) => l.endsWith(',SceneGameOver')).length, 4);
       assert.equal(played.desktop.lines.at(-2), `${title},SceneTitle`);
       assert.deepEqual(played.gameLines, played.desktop.lines);
       assert.deepEqual(unexpectedLines(played.lines), []);
     });

  it('ends with exit,1 and says so on the page when a stage file is missing', async () => {
    const data = path.join(fixture.scratch, 'data-without-stage3');
    await cp(path.join(repo, 'data'), data, {recursive: true});
    await rm(path.join(data, 'ステージ', 'Stage3.txt'));
    const broken = await startServer({root: site, extra: served,
                                      hidden: ['/data/ステージ/Stage3.txt']});
    try {
      const keys = new Keys();
      toStage(keys, 3);
      const played = await playBoth(keys, {closeAt: 100, simArgs: ['--data', data], on: broken});
      assert.equal(played.desktop.status, 1);
      assert.equal(played.desktop.lines.at(-1), 'exit,1');
      assert.deepEqual(played.gameLines, played.desktop.lines);
      assert.match(played.status, /stopped \(status 1\): the file ステージ\/Stage3\.txt could not be read/);
      // The kit's one line, and the browser's own note of the failed request.
      assert.deepEqual(unexpectedLines(played.lines, [
        /^kit: cannot open ステージ\/Stage3\.txt: HTTP 404$/,
        /^Failed to load resource: the server responded with a status of 404/,
      ]), []);
    } finally {
      await broken.close();
    }
  });
});

describe('the screens look as on the desktop', () => {
  it('title, stage select with an item highlighted, a run frame and the game-over menu',
     async (t) => {
       const lost = await framesUntilLost(2);
       const keys = new Keys();
       const enter = toStage(keys, 2);  // Down at frame 4 highlights the second stage
       // Two run frames half an animation cycle apart: the cage upright and turned over.
       const frames = {title: 2, select: enter - 1, run: enter + 120, runTurned: enter + 130,
                       gameOver: enter + lost + 8};
       const played = await playBoth(keys, {closeAt: frames.gameOver + 2,
                                            shots: Object.values(frames)});
       assert.deepEqual(played.gameLines, played.desktop.lines);
       await assertFramesMatch(t, played, frames);
       assert.deepEqual(unexpectedLines(played.lines), []);
     });
});
