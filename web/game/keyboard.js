// The page's key events as the kit's keys.
import {pressKey, releaseAllKeys, releaseKey} from './keys.js';
import {toggleFullscreen} from './screen.js';

// Keys whose browser action (scrolling, following a focused link) would disturb the game.
const kKeepFromPage = new Set([
  'Space', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'PageUp', 'PageDown', 'Home',
  'End', 'Enter', 'Tab', 'Backspace',
]);

// `codes`: KeyboardEvent.code -> kit key code. `onKeyPressed` hears of every key the game is
// given (the music starts at the first).
export function listenToKeyboard(codes, onKeyPressed) {
  addEventListener('keydown', (event) => {
    if (event.code === 'Enter' && event.altKey) {  // the fullscreen toggle never reaches the game
      event.preventDefault();
      toggleFullscreen();
      return;
    }
    if (kKeepFromPage.has(event.code)) event.preventDefault();
    const code = codes.get(event.code);
    if (code !== undefined) pressKey(code);
    onKeyPressed();
  });
  addEventListener('keyup', (event) => {
    if (kKeepFromPage.has(event.code)) event.preventDefault();
    const code = codes.get(event.code);
    if (code !== undefined) releaseKey(code);
  });
  addEventListener('blur', releaseAllKeys);
}
