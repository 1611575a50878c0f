// Offline play: the site's service worker (sw.js, written by the build) keeps every file of the
// site, so the next visit needs no network. Test runs (a keys script) never register it, so a
// test's files are always the served ones.
import {keysScript} from './params.js';

// Keeping the site downloads all of it: on a slow link it waits until the first stage's pictures
// and tune have had the line to themselves.
const kAfterTitleMs = 8000;

export function keepSiteOffline() {
  if (keysScript !== null || !('serviceWorker' in navigator)) return;
  setTimeout(() => {
    navigator.serviceWorker.register('sw.js').catch((error) => {
      console.info('the page will not play offline: ' + error.message);
    });
  }, kAfterTitleMs);
}
