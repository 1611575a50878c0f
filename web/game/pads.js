// The browser's gamepads, read once a frame by the kit (web_pads.cpp maps them to keys as the
// desktop does). Only pads in the browser's standard layout are read: for any other the places of
// the D-pad and the face buttons are unknown.
import {padsSeen} from './pacing.js';

const kStickTravel = 32767;

// The browser's pads: none where it has no Gamepad API (a page not served securely) or forbids it
// (a frame whose permissions policy leaves gamepads out throws).
function gamepads() {
  try {
    return navigator.getGamepads ? navigator.getGamepads() : [];
  } catch {
    return [];
  }
}

// The browser sets its pads up at their first reading: read once while the page starts, not in
// the game's first frame.
export function preparePads() {
  gamepads();
}

// Writes {connected, buttons, stickY} for up to `most` pads into `out` (3 ints each); returns how
// many it wrote.
export function readPads(out, most) {
  const pads = gamepads();
  const count = Math.min(most, pads.length);
  for (let i = 0; i < count; ++i) {
    const pad = pads[i];
    const usable = Boolean(pad && pad.connected && pad.mapping === 'standard');
    if (usable) padsSeen();
    let buttons = 0;
    if (usable) {
      pad.buttons.forEach((button, index) => {
        if (button.pressed && index < 31) buttons |= 1 << index;
      });
    }
    const stick = usable ? Math.max(-1, Math.min(1, pad.axes[1] || 0)) : 0;
    out[i * 3] = usable ? 1 : 0;
    out[i * 3 + 1] = buttons;
    out[i * 3 + 2] = Math.round(stick * kStickTravel);
  }
  return count;
}
