// Touch: the game plays with one thumb. A finger down anywhere is Space at once (held while any
// finger stays down, so it keeps jumping as Space does); a tap, a finger lifted near where it
// went down, is Enter; a swipe up or down is Up or Down, once per swipe and never also a tap. The
// run reads only Space and the menus only Enter, Up and Down, so no scene needs telling apart.
// A finger that was down while the picture changed (a run, a new scene) is no tap when it lifts:
// only a touch made on the screen as it is now chooses. Menus stand still, so this needs no scene
// either.
import {pressKey, releaseKey} from './keys.js';

// Distances as shares of the page's shorter side: a finger that strays further is no tap; one
// that goes this far up or down (more than sideways) is a swipe.
const kTapSlop = 0.05;
const kSwipe = 0.1;

// `keys`: the kit codes of Space, Enter, Up and Down; `onGesture` hears of every lifted finger
// (a gesture that lets the page start its sound); `picture()` counts the frames whose picture
// changed so far.
export function listenToTouch(keys, onGesture, picture) {
  const fingers = new Map();  // touch identifier -> {x, y, strayed, swiped, picture}
  const side = () => Math.min(innerWidth, innerHeight);
  const tap = (code) => {
    pressKey(code);
    releaseKey(code);
  };
  const isButton = (event) => event.target instanceof Element && event.target.closest('button');

  addEventListener('touchstart', (event) => {
    if (isButton(event)) return;  // the page's own buttons take their taps
    event.preventDefault();  // no scrolling, zooming or mouse events made up from the touch
    for (const touch of event.changedTouches) {
      fingers.set(touch.identifier, {x: touch.clientX, y: touch.clientY, strayed: false,
                                     swiped: false, picture: picture()});
    }
    pressKey(keys.space);
  }, {passive: false});

  addEventListener('touchmove', (event) => {
    if (fingers.size > 0) event.preventDefault();
    for (const touch of event.changedTouches) {
      const finger = fingers.get(touch.identifier);
      if (!finger) continue;
      const dx = touch.clientX - finger.x;
      const dy = touch.clientY - finger.y;
      if (Math.hypot(dx, dy) > kTapSlop * side()) finger.strayed = true;
      if (!finger.swiped && Math.abs(dy) >= kSwipe * side() && Math.abs(dy) > Math.abs(dx)) {
        finger.swiped = true;
        tap(dy < 0 ? keys.up : keys.down);
      }
    }
  }, {passive: false});

  const lift = (event, cancelled) => {
    let lifted = false;
    for (const touch of event.changedTouches) {
      const finger = fingers.get(touch.identifier);
      if (!finger) continue;
      fingers.delete(touch.identifier);
      lifted = true;
      const moved = Math.hypot(touch.clientX - finger.x, touch.clientY - finger.y);
      const sameScreen = finger.picture === picture();
      if (!cancelled && !finger.strayed && !finger.swiped && sameScreen &&
          moved <= kTapSlop * side()) {
        tap(keys.enter);
      }
    }
    if (!lifted) return;
    if (fingers.size === 0) releaseKey(keys.space);
    onGesture();
  };
  addEventListener('touchend', (event) => {
    if (fingers.size > 0) event.preventDefault();
    lift(event, false);
  }, {passive: false});
  addEventListener('touchcancel', (event) => lift(event, true));
  addEventListener('contextmenu', (event) => event.preventDefault());
  addEventListener('blur', () => fingers.clear());  // the keyboard's listener lets go of the keys
}
