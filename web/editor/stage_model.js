// The stage being drawn: 9000 cells (column after column, each from the bottom up, as the stage
// file holds them), and every change as an undoable step.
import {gameFacts} from './game_facts.js';

export const kColumns = gameFacts.columns;
export const kCellsPerColumn = gameFacts.cellsPerColumn;
export const kCells = kColumns * kCellsPerColumn;
const kMostSteps = 500;

export const cellIndex = (column, cell) => column * kCellsPerColumn + cell;

export class StageModel {
  constructor() {
    this.cells = new Uint8Array(kCells);
    this.undoSteps = [];
    this.redoSteps = [];
    this.savedStep = null;  // the last step of undo when the stage was last saved or opened
    this.replaced = 0;      // how many times the whole stage has been replaced
    this.listeners = [];
    this.pending = null;  // the step a stroke is building
    this.batching = 0;
    this.dirty = false;
  }

  // The stage differs from the one last saved or opened: undoing back to it makes it saved again.
  get unsaved() {
    return (this.undoSteps.at(-1) ?? null) !== this.savedStep;
  }

  markSaved() {
    this.savedStep = this.undoSteps.at(-1) ?? null;
  }

  // Forgets undo and redo (a stage opened at the start); the stage counts as saved.
  forgetSteps() {
    this.undoSteps = [];
    this.redoSteps = [];
    this.markSaved();
  }

  onChange(listener) {
    this.listeners.push(listener);
  }

  changed() {
    if (this.batching) {
      this.dirty = true;
      return;
    }
    for (const listener of this.listeners) listener();
  }

  // Many cells set in `change()` tell the listeners once, at the end.
  batch(change) {
    ++this.batching;
    try {
      change();
    } finally {
      if (--this.batching === 0 && this.dirty) {
        this.dirty = false;
        this.changed();
      }
    }
  }

  isBlock(column, cell) {
    return this.cells[cellIndex(column, cell)] === 1;
  }

  // The stage file's text: 9000 characters "0"/"1".
  text() {
    let text = '';
    for (const cell of this.cells) text += cell ? '1' : '0';
    return text;
  }

  // A stroke: cells set while it lasts are one step of undo.
  beginStroke() {
    this.pending = new Map();
  }

  setCell(column, cell, value) {
    if (column < 0 || column >= kColumns || cell < 0 || cell >= kCellsPerColumn) return;
    const index = cellIndex(column, cell);
    if (this.cells[index] === value) return;
    const step = this.pending || new Map();
    if (!step.has(index)) step.set(index, this.cells[index]);
    this.cells[index] = value;
    if (!this.pending) this.record(step);
    this.changed();
  }

  endStroke() {
    const step = this.pending;
    this.pending = null;
    if (step && step.size) this.record(step);
  }

  // The whole stage replaced (a new, shipped or opened stage), or with `edit` many cells changed
  // at once (a section moved): one step.
  replace(text, {saved = false, edit = false} = {}) {
    this.endStroke();
    const step = new Map();
    for (let i = 0; i < kCells; ++i) {
      const value = text[i] === '1' ? 1 : 0;
      if (this.cells[i] !== value) {
        step.set(i, this.cells[i]);
        this.cells[i] = value;
      }
    }
    if (step.size) this.record(step);
    if (saved) this.markSaved();
    if (!edit) ++this.replaced;
    this.changed();
  }

  // A step holds each changed cell's value before it; undoing swaps in the other value.
  record(step) {
    const entries = [...step].map(([index, before]) => [index, before, this.cells[index]]);
    this.undoSteps.push(entries);
    if (this.undoSteps.length > kMostSteps) this.undoSteps.shift();
    this.redoSteps = [];
  }

  undo() {
    this.endStroke();
    const step = this.undoSteps.pop();
    if (!step) return false;
    for (const [index, before] of step) this.cells[index] = before;
    this.redoSteps.push(step);
    this.changed();
    return true;
  }

  redo() {
    this.endStroke();
    const step = this.redoSteps.pop();
    if (!step) return false;
    for (const [index, , after] of step) this.cells[index] = after;
    this.undoSteps.push(step);
    this.changed();
    return true;
  }
}
