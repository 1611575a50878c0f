// The site's service worker: the game's files kept in one cache named after the build, so a
// second visit plays with no network at all; the stage editor's files, the licences, the tunes
// only later stages play and the full-size sprites the page draws from downscaled copies are kept
// only once they are used. A
// new build's worker fetches all of the game's files, each checked against its content hash,
// before it takes over; only then are older caches deleted, so the page never mixes two builds.
// {cache, files: {path: SHA-256}, keptWhenUsed: [path]}, written in by write_service_worker.
const kSite = null;

const kCachePrefix = 'cagerunner-';

async function sha256(buffer) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', buffer));
  return Array.from(digest, (byte) => byte.toString(16).padStart(2, '0')).join('');
}

function urlOf(path) {
  return new URL(path.split('/').map(encodeURIComponent).join('/'), self.registration.scope).href;
}

// Kept when first used rather than on the first visit.
const keptWhenUsed = new Set(kSite.keptWhenUsed);

// The site's path of a URL in the worker's scope, as the file list names it; null for an address
// no file of the site can have.
function pathOf(url) {
  try {
    return decodeURIComponent(url.pathname.slice(new URL(self.registration.scope).pathname.length));
  } catch {
    return null;
  }
}

// Puts the build's file at `path` into `cache` from `response`, if it is the one this build wrote.
async function keepChecked(cache, path, response) {
  if (!response.ok) throw new Error(path + ': HTTP ' + response.status);
  const got = await sha256(await response.clone().arrayBuffer());
  if (got !== kSite.files[path]) throw new Error(path + ' is not the one this build wrote');
  await cache.put(urlOf(path), response);
}

async function keepSite() {
  const cache = await caches.open(kSite.cache);
  const gameFiles = Object.keys(kSite.files).filter((path) => !keptWhenUsed.has(path));
  await Promise.all(gameFiles.map(async (path) => {
    const url = urlOf(path);
    if (await cache.match(url)) return;  // from an install that stopped half way
    // Asked of the server again: what the page fetched already comes back "not modified" from
    // the browser's cache; the hash check is what keeps an older copy out.
    await keepChecked(cache, path, await fetch(url, {cache: 'no-cache'}));
  }));
  // The folder's own address is its index page.
  await cache.put(self.registration.scope, await cache.match(urlOf('index.html')));
}

self.addEventListener('install', (event) => {
  // A failure leaves the old build (and its worker) in place, and what this one had kept goes; the
  // next visit tries again.
  event.waitUntil(keepSite().then(() => self.skipWaiting(), async (error) => {
    await caches.delete(kSite.cache);
    throw error;
  }));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(kCachePrefix) && name !== kSite.cache) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || !request.url.startsWith(self.registration.scope)) return;
  event.respondWith((async () => {
    // Test hooks' queries (index.html?keys=...) ask for the same page.
    const kept = await caches.match(request, {cacheName: kSite.cache, ignoreSearch: true});
    if (kept) return kept;
    const response = await fetch(request);
    // A file of the site used for the first time (the editor, a licence) is kept from now on.
    const url = new URL(request.url);
    const path = pathOf(url);
    if (response.ok && !url.search && path !== null && path in kSite.files) {
      // Copied now: the page starts reading the response as soon as it is returned.
      const copy = response.clone();
      event.waitUntil(caches.open(kSite.cache)
          .then((cache) => keepChecked(cache, path, copy)).catch(() => {}));
    }
    return response;
  })());
});
