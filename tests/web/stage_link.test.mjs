// The game page playing a stage link (`index.html#stage=CODE`): the same keys give the same scene
// lines as `cagerunner-sim play --stage` with that stage file, and a damaged link is said on the
// page (as text) while the four stages play as ever.
import assert from 'node:assert/strict';
import {execFile} from 'node:child_process';
import {cp, writeFile} from 'node:fs/promises';
import path from 'node:path';
import {describe, it} from 'node:test';
import {promisify} from 'node:util';

import {playPage} from '../support/web/browser.mjs';
import {openLivePage} from '../support/web/live_page.mjs';
import {Keys, sim, simPlay, stageFile} from '../support/web/desktop.mjs';
import {useSite} from '../support/web/site_fixture.mjs';

const run = promisify(execFile);
const served = {};  // URL path -> file: the keys scripts written by the tests
const fixture = useSite({extra: served});

let scripts = 0;
// Plays `keys` on the game page with `fragment`, and with `cagerunner-sim play` and `simArgs`.
async function playBoth(keys, closeAt, fragment, simArgs) {
  const name = `/link-${++scripts}.keys`;
  const file = path.join(fixture.scratch, name);
  await writeFile(file, keys.text());
  served[name] = file;
  const query = new URLSearchParams({keys: name.slice(1), 'close-at': String(closeAt)});
  query.set('unpaced', '');
  const url = `${fixture.server.url}index.html?${query}#${fragment}`;
  const {page, lines} = await playPage(fixture.browser, url);
  const notice = await page.$eval('#stage-link-damaged', (e) => e.textContent).catch(() => null);
  const noticeHtml = await page.$eval('#stage-link-damaged', (e) => e.innerHTML).catch(() => null);
  await page.close();
  const desktop = await simPlay(file, ['--close-at', String(closeAt), ...simArgs]);
  const gameLines = lines.filter(({type}) => type === 'log').map(({text}) => text);
  return {lines, gameLines, desktop, notice, noticeHtml};
}

async function linkOf(file) {
  return (await run(sim, ['link', file])).stdout.trim();
}

describe('a game link', () => {
  it('plays its stage from the title as cagerunner-sim play --stage plays the file', async () => {
    // Stage 3's file with its solver's inputs: cleared, then Enter back to the title.
    const stage = path.join(fixture.scratch, 'stage.txt');
    await cp(stageFile(3), stage);
    const {stdout} = await run(sim, ['solve', stage], {maxBuffer: 1 << 24});
    const keys = new Keys();
    keys.press(2, 'enter');
    for (const line of stdout.split('\n')) {
      const spec = line.replace(/#.*/, '').trim();
      if (!spec) continue;
      const [from, to = from] = spec.split('-').map(Number);
      for (let f = from; f <= to; ++f) keys.press(2 + f, 'space');
    }
    const cleared = 2 + 2999 + 2;  // the run's last frame is presented again first
    keys.press(cleared + 3, 'enter');
    const closeAt = cleared + 10;
    const played = await playBoth(keys, closeAt, 'stage=' + await linkOf(stage), ['--stage', stage]);
    assert.equal(played.desktop.status, 0);
    assert.deepEqual(played.desktop.lines.slice(0, 2), ['3,SceneStage1', `${cleared},SceneStageClear`]);
    assert.deepEqual(played.gameLines, played.desktop.lines);
    assert.equal(played.notice, null);
  });

  it('retries its stage after a game over, and the stage select leads to the four', async () => {
    const stage = path.join(fixture.scratch, 'open.txt');
    await writeFile(stage, '0'.repeat(9000));
    const keys = new Keys().press(2, 'enter');
    // Lost at once; retry, lost again; then the stage select and stage 1.
    keys.press(40, 'enter').press(100, 'down').press(102, 'enter').press(110, 'enter');
    const played = await playBoth(keys, 130, 'stage=' + await linkOf(stage), ['--stage', stage]);
    assert.equal(played.desktop.status, 0);
    assert.ok(played.desktop.lines.some((l) => l.endsWith(',SceneStageSelect')), played.desktop.lines);
    assert.deepEqual(played.gameLines, played.desktop.lines);
  });
});

describe('a damaged game link', () => {
  const good = async () => linkOf(stageFile(2));
  const cases = [
    ['a wrong version', async () => '3' + (await good()).slice(1), /version/],
    ['one character changed in raw cells', async () => {
      const noise = path.join(fixture.scratch, 'noise.txt');
      // Cells no deflating shortens, so the code carries them raw.
      let cells = '';
      let state = 28;
      for (let i = 0; i < 9000; ++i) {
        state = (state * 1103515245 + 12345) % 2147483648;
        cells += state >= 1073741824 ? '1' : '0';
      }
      await writeFile(noise, cells);
      const code = await linkOf(noise);
      assert.equal(code.slice(0, 2), '2r');
      return code.slice(0, 500) + (code[500] === 'Q' ? 'R' : 'Q') + code.slice(501);
    }, /check/],
    ['a character outside base64url', async () => (await good()).slice(0, 30) + '*' + (await good()).slice(31), /character/],
    ['markup in it', async () => '1z<img src=x onerror=alert(1)>', /character/],
    ['a wrong length', async () => '1r' + 'A'.repeat(100), /length/],
    ['cells that inflate to the wrong size', async () => '1zeNpjYBgFo2AUjAJaAgAEZgAB', /inflate/],
    ['over 4096 characters', async () => '1r' + 'A'.repeat(5000), /more than 4,096 characters\)/],
  ];
  for (const [name, code, says] of cases) {
    it(`with ${name} is said on the page while the four stages play as ever`, async () => {
      const keys = new Keys().press(2, 'enter').press(5, 'enter');
      const played = await playBoth(keys, 12, 'stage=' + await code(), []);
      assert.deepEqual(played.gameLines, played.desktop.lines);
      assert.deepEqual(played.desktop.lines, ['3,SceneStageSelect', '6,SceneStage1', 'exit,0']);
      assert.match(played.notice, /stage link is damaged/);
      assert.match(played.notice, says);
      assert.equal(played.noticeHtml.includes('<'), false, 'the notice is text only');
    });
  }
});

describe('a damaged link\'s line', () => {
  const fragment = 'stage=1r' + 'A'.repeat(100);
  const notice = (page) => page.$eval('#stage-link-damaged', (e) => ({
    text: e.textContent, opacity: getComputedStyle(e).opacity, bottom: e.getBoundingClientRect().bottom,
  }));

  it('on a 640 x 480 window says Enter and leaves the picture at the first key', async () => {
    const live = await openLivePage(fixture.browser, fixture.server.url,
                                    {viewport: {width: 640, height: 480}, fragment});
    await live.show(2);
    const shown = await notice(live.page);
    assert.match(shown.text, /Press Enter to choose/);
    assert.equal(shown.opacity, '1');
    await live.page.keyboard.press('Enter');
    await live.show(2);
    await new Promise((resolve) => setTimeout(resolve, 700));  // its fade
    assert.equal((await notice(live.page)).opacity, '0');
    await live.page.close();
  });

  it('on a phone says tap, in the bar above the picture', async () => {
    const live = await openLivePage(fixture.browser, fixture.server.url, {
      viewport: {width: 375, height: 667, hasTouch: true, isMobile: true},
      fragment,
      beforeLoad: async (page) => {
        const cdp = await page.createCDPSession();
        await cdp.send('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 5});
      },
    });
    await live.show(2);
    const shown = await notice(live.page);
    assert.match(shown.text, /Tap to choose/);
    assert.doesNotMatch(shown.text, /Enter/);
    const top = await live.page.$eval('#screen', (e) => e.getBoundingClientRect().top);
    assert.ok(shown.bottom <= top, `the line (to ${shown.bottom}) stays above the picture (${top})`);
    await live.page.close();
  });
});
