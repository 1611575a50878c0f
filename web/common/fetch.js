// Fetching for both pages: a response that is not 2xx is an error naming the URL and the status,
// so every failed load can be said the same way.

// Small files the page's head carries (make_site puts the game page's tables there: asked for,
// each would cost a round trip before the title), by URL relative to the site.
const carried = (() => {
  const element = globalThis.document?.getElementById('carried-files');
  if (!element) return new Map();
  try {
    return new Map(Object.entries(JSON.parse(element.textContent)));
  } catch {
    return new Map();  // then fetched, as a page without them does
  }
})();

// The file's response: the page's own copy where its head carries one, else the server's.
export function fetchCarried(url) {
  return carried.has(url) ? Promise.resolve(new Response(carried.get(url))) : fetch(url);
}

export async function fetchOk(url) {
  const response = await fetchCarried(url);
  if (!response.ok) throw new Error(url + ' HTTP ' + response.status);
  return response;
}

export async function fetchBytes(url) {
  return new Uint8Array(await (await fetchOk(url)).arrayBuffer());
}

// The URL of one of the game's data files (a path as the game names it, '/' between folders).
export function dataUrl(path) {
  return 'data/' + path.split('/').map(encodeURIComponent).join('/');
}
