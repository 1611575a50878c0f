// The stage a link carries, `#stage=CODE` in the address's fragment (which browsers never send to
// a server), for both pages, and the column the game page plays it from (`&from=N`, the editor's
// Play from here). The game's codec decodes the code and says what is wrong with it.
export function stageCodeOf(hash) {
  return /^#(?:.*&)?stage=([^&]*)/.exec(hash)?.[1] ?? null;
}

// The column of `from=N` in the fragment, or null.
export function fromColumnOf(hash) {
  const match = /^#(?:.*&)?from=(\d{1,3})(?:&|$)/.exec(hash);
  return match ? Number(match[1]) : null;
}

// The address of `page` (editor.html or index.html) beside this one, carrying `code`, and played
// from `fromColumn` when that is a number.
export function stageLink(page, code, fromColumn = null) {
  const from = typeof fromColumn === 'number' ? '&from=' + fromColumn : '';
  return new URL(page + '#stage=' + code + from, new URL('.', location.href)).href;
}
