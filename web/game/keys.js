// The kit's key state: which keys are held, and which were pressed since the game last read
// them. Every input device of the page presses and releases keys here.
const down = new Uint8Array(256);  // kit key code -> 1 while held
// Keys pressed since they were last read, so a tap inside one frame counts: code -> {seen,
// frames kept}. A tap made after a frame's last read (say while a picture loads) waits for the
// next frame's reads, and no longer.
const tapped = new Map();
// Told whenever a key is pressed or released (the frame pacing wakes from rest for it).
let onChange = () => {};

export function listenToKeyChanges(listener) {
  onChange = listener;
}

export function pressKey(code) {
  down[code] = 1;
  tapped.set(code, {seen: false, kept: 0});
  onChange();
}

export function releaseKey(code) {
  down[code] = 0;
  onChange();
}

export function releaseAllKeys() {
  down.fill(0);
  tapped.clear();
  onChange();
}

// At each presented frame: taps the game has read, or that waited a whole frame, are forgotten.
export function forgetReadTaps() {
  tapped.forEach((tap, code) => {
    if (tap.seen || tap.kept++ >= 1) tapped.delete(code);
  });
}

export function readKeys(keys) {
  keys.set(down);
  tapped.forEach((tap, code) => {
    keys[code] = 1;
    tap.seen = true;
  });
}

export function keyDown(code) {
  const tap = tapped.get(code);
  if (tap) tap.seen = true;
  return down[code] === 1 || tap ? 1 : 0;
}
