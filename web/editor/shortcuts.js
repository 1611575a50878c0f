// The editor's keyboard shortcuts (listed on the page); Esc leaves Play.
import {$} from './elements.js';
import {kCellPitch, kColumnPitch} from './course_view.js';
import {cancelRectangle, finishStroke, setTool} from './pointer_input.js';
import {closePlay, play} from './share_play.js';
import {saveStage} from './stage_files.js';
import {kColumns} from './stage_model.js';

// `parts`: {sections (sections.js), testFromHere (test_from_here.js)}.
export function listenToShortcuts(model, view, {sections, testFromHere}) {
  const zoomed = $('zoomed');
  document.addEventListener('keydown', (event) => {
    if (!$('play').hidden) {
      if (event.key === 'Escape') closePlay();
      return;
    }
    if ($('share').open || event.target.tagName === 'INPUT') return;
    const ctrl = event.ctrlKey || event.metaKey;
    const key = event.key.toLowerCase();
    const page = view.viewWidth() * 0.8;
    const actions = {
      // A drag under way ends first: it is one step, and the rest of it draws nothing.
      'ctrl+z': () => { finishStroke(); model.undo(); },
      'ctrl+shift+z': () => { finishStroke(); model.redo(); },
      'ctrl+y': () => { finishStroke(); model.redo(); },
      'escape': () => cancelRectangle() || sections.clear(),
      's': () => setTool('columns'),
      'insert': () => sections.insertEmpty(),
      'delete': () => sections.deleteColumns(),
      'ctrl+s': saveStage,
      'ctrl+o': () => $('file').click(),
      'd': () => setTool('draw'),
      'r': () => setTool('rectangle'),
      'p': play,
      't': () => testFromHere.startHere(),
      'arrowleft': () => view.scrollBy(-kColumnPitch),
      'arrowright': () => view.scrollBy(kColumnPitch),
      'arrowup': () => view.scrollBy(0, -2 * kCellPitch),
      'arrowdown': () => view.scrollBy(0, 2 * kCellPitch),
      'shift+arrowleft': () => view.scrollBy(-page),
      'shift+arrowright': () => view.scrollBy(page),
      'pageup': () => view.scrollBy(-page),
      'pagedown': () => view.scrollBy(page),
      'home': () => view.showColumn(0),
      'end': () => view.showColumn(kColumns - 1),
      '+': () => view.zoomAt(1.25, zoomed.clientWidth / 2, zoomed.clientHeight / 2),
      '=': () => view.zoomAt(1.25, zoomed.clientWidth / 2, zoomed.clientHeight / 2),
      '-': () => view.zoomAt(0.8, zoomed.clientWidth / 2, zoomed.clientHeight / 2),
    };
    // Shift on its own only types another sign ("+"); with Ctrl or a named key it is part of the key.
    const shifted = event.shiftKey && (ctrl || key.length > 1);
    const name = (ctrl ? 'ctrl+' : '') + (shifted ? 'shift+' : '') + key;
    const action = actions[name];
    if (!action) return;
    event.preventDefault();
    action();
  });
}
