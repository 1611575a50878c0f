// The editor page's elements by id, and the notice line under the toolbar.
export const $ = (id) => document.getElementById(id);

export function say(message, kind = 'info') {
  const notice = $('notice');
  notice.textContent = message;
  notice.dataset.kind = kind;
}
