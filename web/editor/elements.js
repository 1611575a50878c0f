// The editor page's elements by id, the notice line under the toolbar, and the undo, redo and
// "unsaved changes" marks.
export const $ = (id) => document.getElementById(id);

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
  $('undo').disabled = model.undoSteps.length === 0;
  $('redo').disabled = model.redoSteps.length === 0;
  $('unsaved').hidden = !model.unsaved;
}
