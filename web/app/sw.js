// The site's service worker: every file of the site kept in one cache named after the build, so
// a second visit plays with no network at all. A new build's worker fetches all of its files,
// each checked against its content hash, before it takes over; only then are older caches
// deleted, so the page never mixes two builds.
const kSite = null;  // {cache, files: {path: SHA-256}}, written in by write_service_worker

const kCachePrefix = 'cagerunner-';

async function sha256(buffer) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', buffer));
  return Array.from(digest, (byte) => byte.toString(16).padStart(2, '0')).join('');
}

function urlOf(path) {
  return new URL(path.split('/').map(encodeURIComponent).join('/'), self.registration.scope).href;
}

async function keepSite() {
  const cache = await caches.open(kSite.cache);
  await Promise.all(Object.entries(kSite.files).map(async ([path, hash]) => {
    const url = urlOf(path);
    if (await cache.match(url)) return;  // from an install that stopped half way
    // Asked of the server again (a cheap answer where it can tell the file has not changed);
    // the hash check below is what keeps an older copy out.
    const response = await fetch(url, {cache: 'no-cache'});
    if (!response.ok) throw new Error(path + ': HTTP ' + response.status);
    const got = await sha256(await response.clone().arrayBuffer());
    if (got !== hash) throw new Error(path + ' is not the one this build wrote');
    await cache.put(url, response);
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
    return kept || fetch(request);
  })());
});
