// The kit's calls into the page, one method each for the calls src/kit/web/page_boundary.h lists
// (the library written from it calls them through Module.cagePage; the build checks that each
// is here). Those returning promises suspend the game until they resolve.
import {
  audioState, listenForGestures, pauseMusic, playMusic, prefetchMusic, prepareAudio, startAudio,
  stopMusic,
} from './audio.js';
import {fetchFile} from './files.js';
import {keepSiteOffline} from './offline.js';
import {handles} from './handles.js';
import {listenToKeyboard} from './keyboard.js';
import {sayFromColumn, sayLinkDamaged} from './link_notice.js';
import {kitRules} from './kit_rules.js';
import {forgetReadTaps, keyDown, readKeys} from './keys.js';
import {nextTask} from './next_task.js';
import {listenToFocus, nextFrame, onPauseChange, whilePaused} from './pacing.js';
import {preparePads, readPads} from './pads.js';
import {frameTimes, shotFrames} from './params.js';
import {
  drawImage, forgetReleasedPictures, imageSize, loadImage, picturesShrunkOnPage, prefetchPictures,
  releasePicture,
} from './pictures.js';
import {clearScreen, openScreen, refitOnPixelRatioChange, screenshot} from './screen.js';
import {
  createFont, drawText, forgetRenderedTexts, loadText, prepareLettering,
} from './text.js';
import {listenToTouch} from './touch.js';
import {showTouchHint} from './touch_hint.js';
import {whileLoading} from './waiting.js';

// `runtime` is the game's Emscripten module: the page names on it the last file that could not
// be read, and reads its memory size for benchmarks.
export function makeKitCalls(runtime) {
  let frames = 0;
  let pictures = 0;  // frames whose picture differed from the one before
  let workStart = 0;
  // Benchmarks: milliseconds of game and kit work per presented frame, by frame number (a ring
  // allocated once, so keeping it does not change the memory it measures).
  const frameWork = frameTimes ? new Float64Array(1 << 17) : null;
  window.cageShots = {};
  // The fonts and the face table load while the game's WebAssembly compiles: the game's start
  // waits for them.
  const textLoaded = loadText();

  function release(handle) {
    const entry = handles.get(handle);
    if (!entry) return -1;  // -1, a released handle or a stranger: nothing to do
    handles.delete(handle);
    if (entry.picture) releasePicture(entry.picture);
    return 0;
  }

  return {
    // The start in turns of the browser's, each piece a task of its own: the game's first calls
    // (its WebAssembly compiled as they come), the page's listeners, the touch line, the fonts
    // made ready for the first text, then the game's first frame.
    async init() {
      await nextTask();
      const rules = kitRules(runtime);
      openScreen(rules.fit);
      const codes = rules.keyCodes();
      listenToKeyboard(codes, startAudio);
      listenToTouch({space: codes.get('Space'), enter: codes.get('Enter'), up: codes.get('ArrowUp'),
                     down: codes.get('ArrowDown')}, startAudio, () => pictures);
      listenToFocus();
      preparePads();
      prepareAudio();
      listenForGestures();
      onPauseChange(pauseMusic);
      await nextTask();
      showTouchHint();
      await textLoaded;
      await nextTask();
      prepareLettering();
      await nextTask();
      workStart = performance.now();
      return 0;
    },

    end() {
      for (const handle of Array.from(handles.keys())) release(handle);
      forgetReleasedPictures();
      forgetRenderedTexts();
      stopMusic();
    },

    // `unchanged`: the kit drew nothing, the canvas shows the last frame's picture again. A
    // promise when the game must wait for its next step, else 0 at once.
    present(unchanged) {
      ++frames;
      if (!unchanged) ++pictures;
      if (frames === 1) {
        window.cageFirstFrameMs = performance.now();  // since navigation
        // Each started in a task of its own, after the one that took the game to its first frame.
        (async () => {
          for (const start of [prefetchPictures, prefetchMusic, keepSiteOffline]) {
            await nextTask();
            start();
          }
        })();
      }
      if (frameWork) frameWork[frames % frameWork.length] = performance.now() - workStart;
      if (shotFrames.has(frames)) window.cageShots[frames] = screenshot();
      forgetReadTaps();
      refitOnPixelRatioChange();
      const next = nextFrame(unchanged);
      if (next === null) {
        workStart = performance.now();
        return 0;
      }
      return next.then(() => {
        workStart = performance.now();
        return 0;
      });
    },

    // Called every step: a promise, even a settled one, would suspend the game (Asyncify unwinds
    // and rewinds its whole stack), so one is made only while the page is paused.
    pump() {
      const paused = whilePaused();
      return paused === null ? 0 : paused.then(() => 0);
    },

    clear: clearScreen,
    readKeys,
    keyDown,
    loadImage: (path) => whileLoading(path.split('/').pop(), loadImage(path)),
    release,
    imageSize,
    drawImage,
    createFont,
    drawText,
    playMusic,
    stopMusic,

    fetchFile(path, largest) {
      // The page names the last file that could not be read if the game stops for it.
      return whileLoading(path.split('/').pop(), fetchFile(path, largest, (failed) => {
        runtime.cageUnreadFile = failed;
      }));
    },

    readPads,

    liveHandles() {
      return handles.size;
    },

    // The keys script in the address does not parse: the page's exit message says why.
    refuseKeys(error) {
      runtime.cageKeysError = error;
    },

    sayLinkDamaged,
    sayFromColumn,

    // For benchmarks: milliseconds of work per presented frame, memory in use, and how many
    // pictures the page's thread had to shrink.
    frameWork: () => frameWork,
    frames: () => frames,
    pictures: () => pictures,
    wasmBytes: () => runtime.HEAP8.buffer.byteLength,
    picturesShrunkOnPage,
    audioState,
  };
}
