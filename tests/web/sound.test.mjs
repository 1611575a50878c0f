// The page's sound as a player meets it, in headless Chromium that starts sound only after a user
// gesture: whatever the first key, the music of a run plays; it pauses with the game and goes on
// from where it was; a page whose sound cannot start says so once and plays on.
import assert from 'node:assert/strict';
import {execFile} from 'node:child_process';
import {mkdtemp, readdir, readFile, rm, writeFile} from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import {after, before, describe, it} from 'node:test';
import {promisify} from 'node:util';

import {launchChromium} from '../support/web/browser.mjs';
import {dataDir, repo} from '../support/web/desktop.mjs';
import {analyseSpeakers} from '../support/web/speakers.mjs';
import {pageSources} from '../support/web/site_fixture.mjs';
import {startServer} from '../../web/tools/static_server.mjs';

const site = path.join(repo, 'build/web');
let browser;
let server;
let scratch;

before(async () => {
  // A page with nothing on it at the site's top, for the audio module on its own.
  scratch = await mkdtemp(path.join(os.tmpdir(), 'cagerunner-sound-test-'));
  await writeFile(path.join(scratch, 'blank.html'), '<!DOCTYPE html><title>blank</title>');
  server = await startServer({root: site, extra: {
    '/blank.html': path.join(scratch, 'blank.html'), ...pageSources()}});
  browser = await launchChromium(['--autoplay-policy=document-user-activation-required']);
});

after(async () => {
  await browser?.close();
  await server?.close();
  if (scratch) await rm(scratch, {recursive: true, force: true});
});

// Says on the console when the title shows (a test waits for it without an evaluate).
function sayTitle() {
  const watch = setInterval(() => {
    if (window.cageFirstFrameMs === undefined) return;
    clearInterval(watch);
    console.log('test: title');
  }, 10);
}

// The page at its title, nothing pressed yet; `lines` collects its console.
async function openAtTitle(setUp = () => {}) {
  const page = await browser.newPage();
  const lines = [];
  let shown;
  const title = new Promise((resolve) => (shown = resolve));
  page.on('console', (message) => {
    lines.push(message.text());
    if (message.text() === 'test: title') shown();
  });
  await page.evaluateOnNewDocument(analyseSpeakers);
  await page.evaluateOnNewDocument(sayTitle);
  await page.evaluateOnNewDocument(setUp);
  await page.goto(server.url);
  await title;
  return {page, lines};
}

// Title, stage select, stage 1: each Enter a little after the screen it answers shows.
async function startRun(page) {
  for (let i = 0; i < 2; ++i) {
    await page.keyboard.press('Enter');
    await new Promise((resolve) => setTimeout(resolve, 300));
  }
}

// Whether the speakers get anything but silence, and the sound's state and clock.
function listen(page) {
  return page.evaluate(async () => {
    await new Promise((resolve) => setTimeout(resolve, 150));
    const samples = new Float32Array(2048);
    const audible = window.speakerAnalysers.some((analyser) => {
      analyser.getFloatTimeDomainData(samples);
      return samples.some((v) => Math.abs(v) > 1e-3);
    });
    const context = window.speakerAnalysers[0]?.context;
    return {audible, state: cageGame.audioState(), time: context ? context.currentTime : -1};
  });
}

async function waitForMusic(page) {
  for (let i = 0; i < 40; ++i) {
    const heard = await listen(page);
    if (heard.audible) return heard;
  }
  return listen(page);
}

describe('the music plays whatever the first key', () => {
  const tap = async (page) => {
    const session = await page.createCDPSession();
    await session.send('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 1});
    await session.send('Input.dispatchTouchEvent',
                       {type: 'touchStart', touchPoints: [{x: 320, y: 240}]});
    await session.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  };
  const firsts = {
    'Escape': (page) => page.keyboard.press('Escape'),
    'Alt': (page) => page.keyboard.press('Alt'),
    'Shift': (page) => page.keyboard.press('Shift'),
    'Alt+Enter': async (page) => {
      await page.keyboard.down('Alt');
      await page.keyboard.press('Enter');
      await page.keyboard.up('Alt');
    },
    'a tap': tap,
  };
  for (const [first, press] of Object.entries(firsts)) {
    it(`first ${first}`, async () => {
      const {page, lines} = await openAtTitle();
      await press(page);
      await startRun(page);
      const heard = await waitForMusic(page);
      await page.close();
      assert.equal(heard.state, 'running');
      assert.ok(heard.audible, 'the run\'s music is heard');
      assert.deepEqual(lines.filter((l) => !/^test: /.test(l)), [], 'nothing on the console');
    });
  }
});

describe('the music pauses with the game and goes on from where it was', () => {
  const ways = {
    'hidden tab': {
      pause: () => {
        Object.defineProperty(document, 'hidden', {value: true, configurable: true});
        document.dispatchEvent(new Event('visibilitychange'));
      },
      resume: () => {
        Object.defineProperty(document, 'hidden', {value: false, configurable: true});
        document.dispatchEvent(new Event('visibilitychange'));
      },
    },
    'lost focus': {
      pause: () => window.dispatchEvent(new Event('blur')),
      resume: () => window.dispatchEvent(new Event('focus')),
    },
  };
  for (const [name, way] of Object.entries(ways)) {
    it(name, async () => {
      const {page} = await openAtTitle();
      await startRun(page);
      const playing = await waitForMusic(page);
      assert.ok(playing.audible);
      await page.evaluate(way.pause);
      const paused = await listen(page);
      const later = await listen(page);
      assert.equal(paused.state, 'suspended');
      assert.ok(later.time - paused.time < 0.05, 'the music\'s clock stands still');
      await page.evaluate(way.resume);
      const again = await waitForMusic(page);
      await page.close();
      assert.equal(again.state, 'running');
      assert.ok(again.audible, 'heard again');
      // Where it was, not from the start: its clock went on from the pause.
      assert.ok(again.time >= paused.time && again.time < paused.time + 2.5,
                `clock ${again.time} s after a pause at ${paused.time} s`);
    });
  }
});

describe('a page whose sound cannot start', () => {
  it('says so once, on the page, and plays on', async () => {
    const {page, lines} = await openAtTitle(() => {
      window.AudioContext = class {
        constructor() {
          throw new DOMException('no audio device', 'NotSupportedError');
        }
      };
    });
    await startRun(page);
    await page.keyboard.press('Space');
    const frames = await page.evaluate(() => cageGame.frames());
    await new Promise((resolve) => setTimeout(resolve, 300));
    const later = await page.evaluate(() => cageGame.frames());
    const notice = await page.$eval('#notice', (e) => e.textContent);
    await page.close();
    assert.match(notice, /No sound/);
    assert.ok(later > frames, 'the game goes on');
    assert.deepEqual(lines.filter((l) => /music is off/.test(l)).length, 1, 'said once');
  });
});

describe('the tunes shipped', () => {
  it('a repeating tune starts again where its pass ends', async () => {
    const tunes = JSON.parse(await readFile(path.join(site, 'music/music.json'), 'utf8'));
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(analyseSpeakers);
    await page.goto(server.url + 'blank.html');
    const heard = await page.evaluate(async (gameOver, pass) => {
      const audio = await import('/source/game/audio.js');
      audio.prepareAudio();
      audio.listenForGestures();
      dispatchEvent(new KeyboardEvent('keydown', {code: 'KeyA'}));  // within the evaluate's gesture
      // The output is made, and runs once a tune is wanted.
      if (audio.audioState() === 'none') throw new Error('no sound output after a gesture');
      const context = window.speakerAnalysers[0].context;
      const level = () => {
        const samples = new Float32Array(2048);
        window.speakerAnalysers[0].getFloatTimeDomainData(samples);
        return Math.max(...samples.map(Math.abs));
      };
      const at = async (seconds) => {
        while (context.currentTime < seconds) await new Promise((r) => setTimeout(r, 20));
        return level();
      };
      const levels = {};
      await audio.playMusic(gameOver, 3);
      const start = context.currentTime;
      levels.firstPass = await at(start + 1);
      // Played once, the tune has faded to nothing two seconds after its pass.
      levels.secondPass = await at(start + pass + 2);
      audio.stopMusic();
      return levels;
    }, '音楽/gameover.mid', tunes['音楽/gameover.mid'].passSeconds);
    await page.close();
    assert.ok(heard.firstPass > 1e-2, JSON.stringify(heard));
    assert.ok(heard.secondPass > 1e-2, JSON.stringify(heard));
  });

  it('render the same, byte for byte, every time', async () => {
    const render = (out) => promisify(execFile)(path.join(repo, 'web/tools/render_music'),
                                                [path.join(dataDir, '音楽'), out]);
    const outs = [path.join(scratch, 'render-1'), path.join(scratch, 'render-2')];
    await Promise.all(outs.map(render));
    const names = (await readdir(outs[0])).sort();
    assert.deepEqual((await readdir(outs[1])).sort(), names);
    for (const name of names) {
      const [a, b] = await Promise.all(outs.map((out) => readFile(path.join(out, name))));
      assert.ok(a.equals(b), `${name} differs between two renders`);
      assert.ok(a.equals(await readFile(path.join(site, 'music', name))), `${name} as shipped`);
    }
  });

  it('each tune of the game has its rendering, and a tune played to the end returns there',
     async () => {
       const tunes = JSON.parse(await readFile(path.join(site, 'music/music.json'), 'utf8'));
       const page = await browser.newPage();
       await page.goto(server.url + 'blank.html');
       const result = await page.evaluate(async (gameOver) => {
         const audio = await import('/source/game/audio.js');
         audio.prepareAudio();
         audio.listenForGestures();
         dispatchEvent(new KeyboardEvent('keydown', {code: 'KeyA'}));  // within the evaluate's gesture
         await new Promise((r) => setTimeout(r, 200));
         const silent = audio.audioState();  // nothing wanted yet: the output rests
         const started = performance.now();
         await audio.playMusic(gameOver, 0);
         const waited = (performance.now() - started) / 1000;
         const background = performance.now();
         await audio.playMusic(gameOver, 1);
         const playing = audio.audioState();
         audio.stopMusic();
         await new Promise((r) => setTimeout(r, 200));
         return {waited, background: (performance.now() - background) / 1000, silent,
                 state: playing, stopped: audio.audioState()};
       }, '音楽/gameover.mid');
       await page.close();
       const midi = (await readdir(path.join(dataDir, '音楽'))).filter((f) => f.endsWith('.mid'));
       assert.deepEqual(Object.keys(tunes).sort(), midi.map((f) => '音楽/' + f).sort());
       const pass = tunes['音楽/gameover.mid'].passSeconds;
       assert.equal(result.state, 'running');
       // The output runs only while a tune is wanted.
       assert.deepEqual([result.silent, result.stopped], ['suspended', 'suspended']);
       assert.ok(Math.abs(result.waited - pass) < 0.5, `waited ${result.waited} s for ${pass} s`);
       assert.ok(result.background < 0.5, 'a tune played in the background does not wait');
     });
});
