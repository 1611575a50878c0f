// Sections of the course: a range of columns selected, then cut, copied, pasted, emptied in or
// deleted. The course stays 300 columns: what goes in pushes columns off the end, what goes out
// is made up with empty columns at the end, and the page says which. Each operation is one step
// of undo. Columns travel through the system clipboard as text, so they paste into another stage,
// in another tab as well: a first line naming them, then a line per column of its 30 cells from
// the bottom up ("0"/"1"), as a stage file holds them.
import {$} from './elements.js';
import {kCellsPerColumn, kColumns} from './stage_model.js';

const kHeader = 'Cage Runner columns';

export function columnsText(stageText, first, last) {
  const lines = [`${kHeader} ${first}-${last}`];
  for (let column = first; column <= last; ++column) {
    lines.push(stageText.slice(column * kCellsPerColumn, (column + 1) * kCellsPerColumn));
  }
  return lines.join('\n') + '\n';
}

// The columns of a clipboard text, or null when it holds none.
export function parseColumns(text) {
  const lines = text.split(/\r?\n/).filter((line) => line.length);
  if (!lines.length || !lines[0].startsWith(kHeader)) return null;
  const columns = lines.slice(1);
  if (!columns.length || columns.length > kColumns) return null;
  if (!columns.every((line) => line.length === kCellsPerColumn && /^[01]+$/.test(line))) return null;
  return columns;
}

const range = (first, last) => (first === last ? `column ${first}` : `columns ${first}–${last}`);
const count = (n) => `${n} column${n === 1 ? '' : 's'}`;

export class Sections {
  // `model`: the stage; `view`: draws `view.selection`; `say(text, kind)`: the notice.
  constructor({model, view, say}) {
    this.model = model;
    this.view = view;
    this.say = say;
    this.held = null;  // the last columns copied here, for when the clipboard cannot be read
  }

  get selection() {
    return this.view.selection;
  }

  select(a, b) {
    this.view.selection = {first: Math.min(a, b), last: Math.max(a, b)};
    this.view.draw();
  }

  clear() {
    this.view.selection = null;
    this.view.draw();
  }

  // The selected columns as clipboard text (null without a selection).
  copyText() {
    const s = this.selection;
    if (!s) return null;
    this.held = columnsText(this.model.text(), s.first, s.last);
    this.say(`Copied ${range(s.first, s.last)}.`);
    return this.held;
  }

  // The stage with `columns` (texts of 30 cells) in place of columns first..last (none: an empty
  // range, last = first - 1), kept 300 columns long; says what went off the end or was added.
  splice(first, last, columns, done) {
    const text = this.model.text();
    const before = text.slice(0, first * kCellsPerColumn);
    const after = text.slice((last + 1) * kCellsPerColumn);
    let spliced = before + columns.join('') + after;
    const length = kColumns * kCellsPerColumn;
    const extra = spliced.length / kCellsPerColumn - kColumns;
    let tail = '';
    if (extra > 0) {
      tail = `; ${range(kColumns - extra, kColumns - 1)} went off the end`;
      const dropped = spliced.slice(length);
      if (/1/.test(dropped)) tail += ', blocks and all';
      spliced = spliced.slice(0, length);
    } else if (extra < 0) {
      tail = `; ${count(-extra)} of open cells added at the end`;
      spliced = spliced.padEnd(length, '0');
    }
    this.model.replace(spliced, {edit: true});
    this.say(`${done}${tail}. The course stays ${kColumns} columns.`);
  }

  cut() {
    const s = this.selection;
    if (!s) return null;
    const text = this.copyText();
    this.splice(s.first, s.last, [], `Cut ${range(s.first, s.last)}`);
    this.select(s.first, s.first);
    return text;
  }

  deleteColumns() {
    const s = this.selection;
    if (!s) return;
    this.splice(s.first, s.last, [], `Deleted ${range(s.first, s.last)}`);
    this.select(s.first, s.first);
  }

  insertEmpty() {
    const s = this.selection;
    if (!s) return;
    const n = s.last - s.first + 1;
    this.splice(s.first, s.first - 1, Array(n).fill('0'.repeat(kCellsPerColumn)),
                `Inserted ${count(n)} of open cells at column ${s.first}`);
  }

  // Pastes columns of clipboard text (or the ones copied here) before the selection's first
  // column.
  paste(text) {
    const s = this.selection;
    if (!s) {
      this.say('Select a column to paste before (Columns tool, S).', 'error');
      return;
    }
    const columns = text ? parseColumns(text) : this.held && parseColumns(this.held);
    if (!columns) {
      this.say('The clipboard holds no Cage Runner columns.', 'error');
      return;
    }
    this.splice(s.first, s.first - 1, columns, `Pasted ${count(columns.length)} at column ${s.first}`);
    this.select(s.first, Math.min(kColumns - 1, s.first + columns.length - 1));
  }
}

// The page's sections: Ctrl+X, Ctrl+C, Ctrl+V through the system clipboard while columns are
// selected, and the buttons under the course. Returns the Sections.
export function listenToSections({model, view, say}) {
  const sections = new Sections({model, view, say});
  for (const type of ['copy', 'cut']) {
    document.addEventListener(type, (event) => {
      if (!sections.selection || event.target.tagName === 'INPUT' || !$('play').hidden) return;
      event.preventDefault();
      event.clipboardData.setData('text/plain', type === 'cut' ? sections.cut() : sections.copyText());
    });
  }
  document.addEventListener('paste', (event) => {
    if (event.target.tagName === 'INPUT' || !$('play').hidden) return;
    event.preventDefault();
    sections.paste(event.clipboardData.getData('text/plain'));
  });
  // The buttons, which cannot always reach the clipboard: what they copy is also held here.
  async function pasteButton() {
    let text = null;
    try {
      text = await navigator.clipboard.readText();
    } catch {
      // no permission: the columns copied in this page
    }
    sections.paste(text);
  }
  $('section-cut').onclick = () => navigator.clipboard?.writeText(sections.cut() ?? '').catch(() => {});
  $('section-copy').onclick = () => navigator.clipboard?.writeText(sections.copyText() ?? '').catch(() => {});
  $('section-paste').onclick = pasteButton;
  $('section-insert').onclick = () => sections.insertEmpty();
  $('section-delete').onclick = () => sections.deleteColumns();
  return sections;
}
