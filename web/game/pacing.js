// Frame pacing: one game step per displayed frame, never more than 60 a second, and none while
// the page is hidden or has lost focus, or waits for the stage editor to hand it a stage. Test runs step as fast as the page goes.
import {unpaced, waitingForEditor} from './params.js';

const kStepMs = 1000 / 60;  // the game's speeds are tuned for 60 steps a second

const pacing = {
  focused: true,  // only a real focus-lost event pauses the game
  held: waitingForEditor,  // loaded beforehand by the stage editor, not yet handed a stage
  stepBudget: 0,
  lastDisplay: null,
};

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

const taskChannel = new MessageChannel();
const taskWaiters = [];
taskChannel.port1.onmessage = () => taskWaiters.shift()();
function nextTask() {
  return new Promise((resolve) => {
    taskWaiters.push(resolve);
    taskChannel.port2.postMessage(0);
  });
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
      return;
    }
  }
}

// Resolves when the next frame's step may begin.
export function nextFrame() {
  return unpaced ? nextTask() : nextStep();
}

// Resolves at once, or when the page is shown and focused again.
export async function whilePaused() {
  if (!unpaced && paused()) {
    await waitWhilePaused();
    pacing.lastDisplay = null;
  }
}
