// The stage a link carries, `#stage=CODE` in the address's fragment (which browsers never send to
// a server), for both pages. The game's codec decodes it and says what is wrong with it.
export function stageCodeOf(hash) {
  return /^#(?:.*&)?stage=([^&]*)/.exec(hash)?.[1] ?? null;
}

// The address of `page` (editor.html or index.html) beside this one, carrying `code`.
export function stageLink(page, code) {
  return new URL(page + '#stage=' + code, new URL('.', location.href)).href;
}
