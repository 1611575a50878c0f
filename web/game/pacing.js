// Frame pacing: one game step per displayed frame, never more than 60 a second, and none while
// the page is hidden or has lost focus, or waits for the stage editor to hand it a stage. Test
// runs step as fast as the page goes.
//
// While the picture stands still (the game drew the same frame again) there is nothing to
// display, and asking the browser for display frames would cost as much as playing: the steps go
// on at 60 a second by the clock instead, several at a time, each batch after the time of its
// last step. A key pressed or released wakes the game for its next step (the steps it slept
// through are dropped: nothing changed in them), and the first step whose picture changes goes
// back to display frames.
import {listenToKeyChanges} from './keys.js';
import {nextTask} from './next_task.js';
import {unpaced, waitingForEditor} from './params.js';

const kStepMs = 1000 / 60;  // the game's speeds are tuned for 60 steps a second
// Steps run together while resting: a change the game makes by itself on a still screen shows
// at most one batch late (none is made on the menus); input never waits for a batch. Larger
// batches would wake the page less often, but a step read a key and the next one then came only a
// batch later: a key pressed again within it was taken for the same press held (Enter twice 300 ms
// apart, the first making the sound's output, chose nothing on the stage select).
const kRestBatch = 6;

const pacing = {
  focused: true,  // only a real focus-lost event pauses the game
  held: waitingForEditor,  // loaded beforehand by the stage editor, not yet handed a stage
  stepBudget: 0,
  lastDisplay: null,
  lastStep: null,    // when the last step was let go, by the clock (resting)
  wakeRest: null,    // ends a rest's sleep early
  padsInUse: false,  // a pad is read by polling: rest one step at a time
};

listenToKeyChanges(() => {
  if (pacing.wakeRest) pacing.wakeRest();
});
// The browser shows a pad at its first button press: it is read in the next step, not a batch
// later.
addEventListener('gamepadconnected', () => {
  pacing.padsInUse = true;
  if (pacing.wakeRest) pacing.wakeRest();
});

// A pad seen connected: its buttons are read only when the game steps, so resting steps are not
// batched from then on.
export function padsSeen() {
  pacing.padsInUse = true;
}

export function listenToFocus() {
  addEventListener('blur', () => {
    pacing.focused = false;
  });
  addEventListener('focus', () => {
    pacing.focused = true;
  });
}

function paused() {
  return !unpaced && (document.hidden || !pacing.focused || pacing.held);
}

// The stage editor has handed this page its stage: the game goes on.
export function release() {
  pacing.held = false;
  dispatchEvent(new Event('cage-released'));
}

// `listener(paused)` hears whenever the page is hidden or shown, loses or regains focus.
export function onPauseChange(listener) {
  const tell = () => listener(paused());
  addEventListener('blur', tell);
  addEventListener('focus', tell);
  document.addEventListener('visibilitychange', tell);
}

function displayFrame() {
  return new Promise((resolve) => requestAnimationFrame(resolve));
}

async function waitWhilePaused() {
  while (paused()) {
    await new Promise((resolve) => {
      const wake = () => {
        removeEventListener('focus', wake);
        removeEventListener('cage-released', wake);
        document.removeEventListener('visibilitychange', wake);
        resolve();
      };
      addEventListener('focus', wake);
      addEventListener('cage-released', wake);
      document.addEventListener('visibilitychange', wake);
    });
  }
}

// On a faster display some display frames pass without a step.
async function nextStep() {
  pacing.lastStep = null;
  for (;;) {
    const now = await displayFrame();
    if (paused()) {
      await waitWhilePaused();
      pacing.lastDisplay = null;
      continue;
    }
    const elapsed = pacing.lastDisplay === null ? kStepMs : now - pacing.lastDisplay;
    pacing.lastDisplay = now;
    pacing.stepBudget = Math.min(pacing.stepBudget + elapsed, 2 * kStepMs);
    // A 60 Hz display's frames come a little early or late; a millisecond of slack keeps one
    // step for each of them.
    if (pacing.stepBudget >= kStepMs - 1) {
      pacing.stepBudget = Math.max(0, pacing.stepBudget - kStepMs);
      pacing.lastStep = performance.now();
      return;
    }
  }
}

// Sleeps until `ms` have passed or a key changes; true when woken by a key.
function sleepOrKey(ms) {
  return new Promise((resolve) => {
    const timer = setTimeout(() => {
      pacing.wakeRest = null;
      resolve(false);
    }, ms);
    pacing.wakeRest = () => {
      clearTimeout(timer);
      pacing.wakeRest = null;
      resolve(true);
    };
  });
}

// The next step after a still frame, by the clock. A test that gives the game its display frames
// one by one (tests/support/web/live_page.mjs) gives these steps too, through
// window.cageStillStep(), so it knows the frame its input lands in.
async function nextRestingStep() {
  if (window.cageStillStep) return window.cageStillStep();
  pacing.lastDisplay = null;  // the next displayed frame steps at once
  let woken = false;
  for (;;) {
    if (paused()) {
      await waitWhilePaused();
      pacing.lastStep = null;
      continue;
    }
    const now = performance.now();
    const due = (pacing.lastStep === null ? now - kStepMs : pacing.lastStep) + kStepMs;
    if (now >= due) {
      // After a key, or behind by more than two batches (a long task, a throttled timer), the
      // steps slept through are dropped: nothing changed in them.
      pacing.lastStep = woken || now - due > 2 * kRestBatch * kStepMs ? now : due;
      return;
    }
    // A key is read in the next step, but never sooner than a step after the last one.
    const batch = woken || pacing.padsInUse ? 1 : kRestBatch;
    if (await sleepOrKey(due + (batch - 1) * kStepMs - now)) woken = true;
  }
}

// A resting step that is due now (one of a batch): taken at once, with no promise.
function restingStepNow() {
  if (window.cageStillStep || paused() || pacing.lastStep === null) return false;
  const now = performance.now();
  const due = pacing.lastStep + kStepMs;
  if (now < due || now - due > 2 * kRestBatch * kStepMs) return false;
  pacing.lastStep = due;
  return true;
}

// Resolves when the next frame's step may begin, or null when it may begin at once;
// `unchanged`: the frame just presented showed the same picture as the one before.
export function nextFrame(unchanged) {
  if (unpaced) return nextTask();
  if (!unchanged) return nextStep();
  return restingStepNow() ? null : nextRestingStep();
}

// Null when the game may go on at once, else a promise resolved when the page is shown and
// focused again.
export function whilePaused() {
  if (unpaced || !paused()) return null;
  return waitWhilePaused().then(() => {
    pacing.lastDisplay = null;
  });
}
