// Fetching for both pages: a response that is not 2xx is an error naming the URL and the status,
// so every failed load can be said the same way.
export async function fetchOk(url) {
  const response = await fetch(url);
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
