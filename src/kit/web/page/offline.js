// Offline play: the site's service worker (sw.js, written by the build) keeps every file of the
// site, so the next visit needs no network. Test runs (a keys script) never register it, so a
// test's files are always the served ones.
import {keysScript} from './params.js';

export function keepSiteOffline() {
  if (keysScript !== null || !('serviceWorker' in navigator)) return;
  navigator.serviceWorker.register('sw.js').catch((error) => {
    console.info('the page will not play offline: ' + error.message);
  });
}
