// The editor page's elements by id, the notice line under the toolbar, and the undo, redo and
// "unsaved changes" marks.
export const $ = (id) => document.getElementById(id);

// Sets an element's text, or a data attribute, only when it differs: writing the same again still
// makes the browser lay the page out anew, which a stroke pays for every frame.
export function setText(id, text) {
  const element = $(id);
  if (element.textContent !== text) element.textContent = text;
}

export function setData(id, key, value) {
  const element = $(id);
  if (element.dataset[key] !== value) element.dataset[key] = value;
}

export function setHidden(id, hidden) {
  const element = $(id);
  if (element.hidden !== hidden) element.hidden = hidden;
}

// `action`: an optional {label, run} offered as a button after the message.
export function say(message, kind = 'info', action = null) {
  const notice = $('notice');
  notice.textContent = message;
  notice.dataset.kind = kind;
  if (action) {
    const button = notice.appendChild(document.createElement('button'));
    button.type = 'button';
    button.textContent = action.label;
    button.onclick = action.run;
  }
}

// Undo, redo and "unsaved changes" as the model's steps stand (a stroke becomes a step when it
// ends).
export function showSteps(model) {
  for (const [id, disabled] of [['undo', model.undoSteps.length === 0], ['redo', model.redoSteps.length === 0]]) {
    if ($(id).disabled !== disabled) $(id).disabled = disabled;
  }
  setHidden('unsaved', !model.unsaved);
}
