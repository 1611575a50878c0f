// The course drawn two ways: the whole of it at a glance (the overview) and a part of it as the
// game draws it (the zoomed view): the block pictures, the runner at its start, column numbers,
// and over the cells the route the solver found, its jumps, or the column where it failed.
import {dataUrl} from '../common/fetch.js';

import {blockPictures} from './codec.js';
import {gameFacts} from './game_facts.js';
import {cellIndex, kCellsPerColumn, kColumns} from './stage_model.js';

// The course's own measures, in the game's pixels, as the game gives them (game_facts.js is
// written by the build from the game's code).
export const kColumnPitch = gameFacts.columnPitch;
export const kCellPitch = gameFacts.cellPitch;
const kBottomCellY = gameFacts.bottomCellY;
export const kCourseHeight = kBottomCellY + kCellPitch;  // cell 0's row ends at the bottom
// Where the game draws each column's left edge against the course. Each column that enters at the
// right is placed against the one leaving at the left, so further on they stand closer than the
// pitch and overlap the column before them.
const kColumnLefts = gameFacts.columnLefts;
// How the game draws the runner: its cage and the hamster centred on the box's corner, scaled.
const kCageScale = gameFacts.cageScale;
const kHamsterScale = gameFacts.runnerScale;
const kHamsterDrop = gameFacts.runnerDrop;

const kOverviewCell = 3;
// More cells changed at once than this (a stage opened, a section moved) draw the zoomed view's
// blocks whole again.
const kMostCellsRedrawn = 400;
// The column numbers' strip along the top of the zoomed view, above the course (clicking a number
// plays from that column).
export const kRulerHeight = 16;

// The course x of a column's left edge, where the game draws it (outside the course, a pitch
// apart).
export function columnLeft(column) {
  if (column < 0) return column * kColumnPitch;
  if (column >= kColumns) return kColumnLefts[kColumns - 1] + (column - kColumns + 1) * kColumnPitch;
  return kColumnLefts[column];
}

// The course's width, to the right edge of its last column.
export const kCourseWidth = columnLeft(kColumns - 1) + kColumnPitch;

export function cellTop(cell) {
  return kBottomCellY - kCellPitch * cell;
}

// The column the game draws at a course x (it may lie outside the course).
export function columnAt(courseX) {
  if (courseX < 0) return Math.floor(courseX / kColumnPitch);
  const last = kColumns - 1;
  if (courseX >= columnLeft(last)) return last + Math.floor((courseX - columnLeft(last)) / kColumnPitch);
  // The last column whose left edge is at or before x: where columns overlap, the later one is
  // drawn on top.
  let low = 0;
  let high = last;
  while (low < high) {
    const middle = (low + high + 1) >> 1;
    if (kColumnLefts[middle] <= courseX) low = middle;
    else high = middle - 1;
  }
  return low;
}

// A course x on the overview, where every column is the same width: the column under it and how
// far into that column it is.
export function overviewColumns(courseX) {
  const column = columnAt(courseX);
  return column + (courseX - columnLeft(column)) / kColumnPitch;
}

// The cell at a course point, or null outside the grid.
export function cellAt(courseX, courseY) {
  const column = columnAt(courseX);
  const cell = Math.floor((kCourseHeight - 1 - courseY) / kCellPitch);
  if (column < 0 || column >= kColumns || cell < 0 || cell >= kCellsPerColumn) return null;
  return {column, cell};
}

// A picture the game draws, or null. Held as a bitmap of its own: an image element shares the
// browser's copy of its file with the site's other pages, and the game page loaded again in the
// play frame at times left that copy broken (the background gone, every redraw throwing).
async function loadPicture(name) {
  const image = new Image();
  image.src = dataUrl(name);
  try {
    await image.decode();
    return await createImageBitmap(image);
  } catch {
    return null;
  }
}

export class CourseView {
  constructor(model, overview, zoomed) {
    this.model = model;
    this.overview = overview;
    this.zoomed = zoomed;
    this.scale = 1;  // screen pixels per course pixel in the zoomed view
    this.left = 0;   // course x at the zoomed view's left edge
    this.top = Infinity;  // course y at its top edge: at first the bottom, where the floor is
    this.verdict = null;
    this.runnerStart = null;
    this.hover = null;
    this.rectangle = null;  // {from, to, value} while the rectangle tool drags
    this.testColumn = null;  // the column last played from, marked
    this.selection = null;   // {first, last}: the columns selected
    this.focusJump = null;   // a jump of the route whose window is drawn (jump_list.js)
    this.pictures = {};
    this.cellPictures = null;  // what the game draws in each cell, asked again after a change
    model.onChange(() => { this.cellPictures = null; });
    // How far apart the game draws the copies of its background picture along the course (a first
    // run's, the first at the course's left edge).
    this.backgroundSpacing = gameFacts.backgroundSpacing;
    this.scheduled = false;
    overview.width = kColumns * kOverviewCell;
    overview.height = kCellsPerColumn * kOverviewCell;
  }

  // The picture the game draws in a cell: 0 nothing, 1 a covered block, 2 a surface block.
  pictureIn(column, cell) {
    this.cellPictures ??= blockPictures(this.model.cells);
    return this.cellPictures ? this.cellPictures[cellIndex(column, cell)] : 0;
  }

  async loadPictures() {
    const {pictures} = gameFacts;
    const names = {covered: pictures.coveredBlock, surface: pictures.surfaceBlock,
                   cage: pictures.cage, hamster: pictures.runner[0], back: pictures.back};
    for (const [key, name] of Object.entries(names)) this.pictures[key] = await loadPicture(name);
    this.draw();
  }

  // The zoomed view's size follows its content box on the page (inside its border, where the
  // course is drawn).
  fit() {
    const ratio = window.devicePixelRatio || 1;
    this.pixelRatio = ratio;
    this.zoomed.width = Math.max(1, Math.round(this.zoomed.clientWidth * ratio));
    this.zoomed.height = Math.max(1, Math.round(this.zoomed.clientHeight * ratio));
    this.clamp();
    this.draw();
  }

  viewWidth() {
    return this.zoomed.width / this.pixelRatio / this.scale;
  }

  viewHeight() {
    return (this.zoomed.height / this.pixelRatio - kRulerHeight) / this.scale;
  }

  clamp() {
    const minScale = Math.min(1, this.zoomed.width / this.pixelRatio / kCourseWidth);
    this.scale = Math.min(4, Math.max(minScale, this.scale));
    this.left = Math.min(Math.max(0, this.left), Math.max(0, kCourseWidth - this.viewWidth()));
    this.top = Math.min(Math.max(0, this.top), Math.max(0, kCourseHeight - this.viewHeight()));
  }

  scrollBy(dx, dy = 0) {
    this.left += dx;
    this.top += dy;
    this.clamp();
    this.draw();
  }

  // Zooms by `factor` keeping the course point under the screen point (sx, sy) in place.
  zoomAt(factor, sx, sy) {
    const courseX = this.left + sx / this.scale;
    const courseY = this.top + (sy - kRulerHeight) / this.scale;
    this.scale *= factor;
    this.clamp();
    this.left = courseX - sx / this.scale;
    this.top = courseY - (sy - kRulerHeight) / this.scale;
    this.clamp();
    this.draw();
  }

  // Centres the zoomed view on a course column.
  showColumn(column) {
    this.left = columnLeft(column) + kColumnPitch / 2 - this.viewWidth() / 2;
    this.clamp();
    this.draw();
  }

  // The course point under a screen point of the zoomed view (CSS pixels from the corner of its
  // content box); above the course, on the column numbers, y is negative.
  coursePoint(sx, sy) {
    return {x: this.left + sx / this.scale, y: this.top + (sy - kRulerHeight) / this.scale};
  }

  setVerdict(verdict) {
    this.verdict = verdict;
    this.draw();
  }

  draw() {
    if (this.scheduled) return;
    this.scheduled = true;
    requestAnimationFrame(() => {
      this.scheduled = false;
      this.drawOverview();
      this.drawZoomed();
    });
  }

  // What the game draws in every cell, as the layers were last drawn with it: the cells whose
  // picture differs since are the only ones drawn again (a stroke changes a few cells a frame,
  // and drawing all of them at far zoom takes a software canvas tens of milliseconds).
  currentPictures() {
    this.pictureIn(0, 0);
    return this.cellPictures;
  }

  drawOverview() {
    const g = this.overview.getContext('2d');
    const c = kOverviewCell;
    const pictures = this.currentPictures();
    const layer = this.overviewLayer ??= {canvas: document.createElement('canvas'), drawn: null};
    if (!layer.drawn || !pictures) {
      layer.canvas.width = this.overview.width;
      layer.canvas.height = this.overview.height;
    }
    const lg = layer.canvas.getContext('2d');
    const drawCell = (column, cell, picture) => {
      lg.fillStyle = picture === 0 ? '#cfe8f7' : picture === 1 ? '#6b4a2b' : '#3d9b35';
      lg.fillRect(column * c, (kCellsPerColumn - 1 - cell) * c, c, c);
    };
    for (let column = 0; column < kColumns; ++column) {
      for (let cell = 0; cell < kCellsPerColumn; ++cell) {
        const index = cellIndex(column, cell);
        const picture = pictures ? pictures[index] : 0;
        if (!layer.drawn || layer.drawn[index] !== picture) drawCell(column, cell, picture);
      }
    }
    layer.drawn = pictures ? pictures.slice() : null;
    g.drawImage(layer.canvas, 0, 0);
    const toOverview = (x) => overviewColumns(x) * c;
    this.drawRoute(g, toOverview, (y) => (y - (kCourseHeight - kCellsPerColumn * kCellPitch)) *
        (c / kCellPitch), true);
    // The part the zoomed view shows: the rest shaded (so no cell is hidden), its sides in red.
    const toRows = c / kCellPitch;
    const x0 = Math.round(toOverview(this.left));
    const x1 = Math.round(toOverview(this.left + this.viewWidth()));
    const top = kCourseHeight - kCellsPerColumn * kCellPitch;
    const y0 = Math.max(0, Math.round((this.top - top) * toRows));
    const y1 = Math.min(this.overview.height, Math.round((this.top + this.viewHeight() - top) * toRows));
    g.fillStyle = 'rgba(20,30,40,0.28)';
    g.fillRect(0, 0, x0, this.overview.height);
    g.fillRect(x1, 0, this.overview.width - x1, this.overview.height);
    g.fillRect(x0, 0, x1 - x0, y0);
    g.fillRect(x0, y1, x1 - x0, this.overview.height - y1);
    if (this.selection) {
      g.fillStyle = 'rgba(255,190,0,0.45)';
      g.fillRect(this.selection.first * c, 0, (this.selection.last - this.selection.first + 1) * c,
                 this.overview.height);
    }
    g.fillStyle = '#d11';
    g.fillRect(x0, 0, 1, this.overview.height);
    g.fillRect(x1 - 1, 0, 1, this.overview.height);
  }

  drawZoomed() {
    const g = this.zoomed.getContext('2d');
    const r = this.pixelRatio;
    g.setTransform(1, 0, 0, 1, 0, 0);
    g.fillStyle = '#9fd4f2';
    g.fillRect(0, 0, this.zoomed.width, this.zoomed.height);
    g.setTransform(r * this.scale, 0, 0, r * this.scale, -this.left * r * this.scale,
                   (kRulerHeight - this.top * this.scale) * r);
    g.imageSmoothingEnabled = this.scale < 1;

    // The game's background behind the course, where a first run draws it: one copy scaled
    // once for this zoom, then placed as often as it shows (scaling the picture at every copy
    // and frame costs a software canvas tens of milliseconds at far zoom).
    const back = this.scaledBackground();
    if (back) {
      const spacing = this.backgroundSpacing;
      const {width, height} = this.pictures.back;  // drawn at its own size, as the game does
      for (let k = Math.floor(this.left / spacing); k * spacing < this.left + this.viewWidth(); ++k) {
        g.drawImage(back, k * spacing, 0, width, height);
      }
    }

    // The columns in view (a column overlapped by the next still shows its left part).
    const first = Math.max(0, columnAt(this.left - kColumnPitch) + 1);
    const last = Math.min(kColumns - 1, columnAt(this.left + this.viewWidth()));
    // Column bands and grid lines, so every cell can be aimed at.
    for (let column = first; column <= last; ++column) {
      if (column % 2) {
        g.fillStyle = 'rgba(255,255,255,0.12)';
        g.fillRect(columnLeft(column), cellTop(kCellsPerColumn - 1), kColumnPitch,
                   kCellsPerColumn * kCellPitch);
      }
    }
    g.strokeStyle = 'rgba(0,0,0,0.08)';
    g.lineWidth = 1 / this.scale;
    g.beginPath();
    for (let cell = 0; cell <= kCellsPerColumn; ++cell) {
      const y = cellTop(cell - 1);
      g.moveTo(columnLeft(first), y);
      g.lineTo(columnLeft(last) + kColumnPitch, y);
    }
    g.stroke();

    // The blocks as the game draws them, from a layer kept while the view stays where it is.
    g.setTransform(1, 0, 0, 1, 0, 0);
    g.drawImage(this.blockLayer(first, last), 0, 0);
    g.setTransform(r * this.scale, 0, 0, r * this.scale, -this.left * r * this.scale,
                   (kRulerHeight - this.top * this.scale) * r);
    this.drawRunnerAtStart(g);
    this.drawRoute(g, (x) => x, (y) => y, false);

    // The rectangle being dragged, and the cell under the pointer.
    if (this.rectangle) {
      const {from, to, value} = this.rectangle;
      const x0 = columnLeft(Math.min(from.column, to.column));
      const x1 = columnLeft(Math.max(from.column, to.column)) + kColumnPitch;
      const y0 = cellTop(Math.max(from.cell, to.cell));
      const y1 = cellTop(Math.min(from.cell, to.cell)) + kCellPitch;
      g.fillStyle = value ? 'rgba(60,155,53,0.35)' : 'rgba(159,212,242,0.6)';
      g.fillRect(x0, y0, x1 - x0, y1 - y0);
      g.strokeStyle = '#222';
      g.lineWidth = 2 / this.scale;
      g.setLineDash([6 / this.scale, 4 / this.scale]);
      g.strokeRect(x0, y0, x1 - x0, y1 - y0);
      g.setLineDash([]);
    } else if (this.hover) {
      g.strokeStyle = '#222';
      g.lineWidth = 2 / this.scale;
      g.strokeRect(columnLeft(this.hover.column), cellTop(this.hover.cell), kColumnPitch,
                   kCellPitch);
    }

    if (this.selection) {
      const {first: a, last: b} = this.selection;
      g.fillStyle = 'rgba(255,190,0,0.22)';
      const width = columnLeft(b) + kColumnPitch - columnLeft(a);
      g.fillRect(columnLeft(a), cellTop(kCellsPerColumn - 1), width, kCellsPerColumn * kCellPitch);
      g.strokeStyle = '#c80';
      g.lineWidth = 2 / this.scale;
      g.strokeRect(columnLeft(a), cellTop(kCellsPerColumn - 1), width, kCellsPerColumn * kCellPitch);
    }
    if (this.testColumn !== null) {
      g.fillStyle = 'rgba(20,160,60,0.25)';
      g.fillRect(columnLeft(this.testColumn), cellTop(kCellsPerColumn - 1), kColumnPitch,
                 kCellsPerColumn * kCellPitch);
    }

    // Column numbers along the top, above the course, as often as they fit.
    g.setTransform(r, 0, 0, r, 0, 0);
    g.fillStyle = '#eef3f6';
    g.fillRect(0, 0, this.zoomed.width / r, kRulerHeight);
    g.fillStyle = '#123';
    g.font = '11px sans-serif';
    g.textAlign = 'center';
    const every = [1, 2, 5, 10, 20, 50].find((n) => n * kColumnPitch * this.scale >= 28) || 50;
    for (let column = first - (first % every); column <= last; column += every) {
      const sx = (columnLeft(column) + kColumnPitch / 2 - this.left) * this.scale;
      g.fillText(String(column), sx, 12);
    }
  }

  // The zoomed view's blocks (columns `first` to `last`) on a canvas of their own, as the game
  // draws them: all of them when the view has moved or zoomed, else only around the cells whose
  // picture changed (clipped to whole screen pixels, every cell that reaches them drawn again in
  // the game's order, so the layer is as a whole drawing would make it).
  blockLayer(first, last) {
    const r = this.pixelRatio;
    const pictures = this.currentPictures();
    const place = [this.zoomed.width, this.zoomed.height, r, this.scale, this.left, this.top,
                   Boolean(this.pictures.covered), Boolean(this.pictures.surface)].join();
    const layer = this.zoomedLayer ??= {canvas: document.createElement('canvas')};
    const g = layer.canvas.getContext('2d');
    const toScreen = (x, y) => [(x - this.left) * this.scale * r,
                                (kRulerHeight + (y - this.top) * this.scale) * r];
    const drawCells = (columns, cells) => {
      for (let column = columns[0]; column <= columns[1]; ++column) {
        for (let cell = cells[0]; cell <= cells[1]; ++cell) this.drawBlock(g, column, cell);
      }
    };
    const changed = [];
    if (layer.place === place && layer.drawn && pictures) {
      for (let column = first; column <= last && changed.length <= kMostCellsRedrawn; ++column) {
        for (let cell = 0; cell < kCellsPerColumn; ++cell) {
          const index = cellIndex(column, cell);
          if (pictures[index] !== layer.drawn[index]) changed.push({column, cell});
        }
      }
    }
    g.setTransform(r * this.scale, 0, 0, r * this.scale, -this.left * r * this.scale,
                   (kRulerHeight - this.top * this.scale) * r);
    if (layer.place !== place || !layer.drawn || !pictures || changed.length > kMostCellsRedrawn) {
      layer.canvas.width = this.zoomed.width;
      layer.canvas.height = this.zoomed.height;
      g.setTransform(r * this.scale, 0, 0, r * this.scale, -this.left * r * this.scale,
                     (kRulerHeight - this.top * this.scale) * r);
      g.imageSmoothingEnabled = this.scale < 1;
      drawCells([first, last], [0, kCellsPerColumn - 1]);
    } else {
      for (const {column, cell} of changed) {
        // The cell's box on the screen, widened to whole pixels.
        const [x0, y0] = toScreen(columnLeft(column), cellTop(cell));
        const [x1, y1] = toScreen(columnLeft(column) + kColumnPitch, cellTop(cell) + kCellPitch);
        const box = [Math.floor(x0), Math.floor(y0), Math.ceil(x1), Math.ceil(y1)];
        g.save();
        g.setTransform(1, 0, 0, 1, 0, 0);
        g.beginPath();
        g.rect(box[0], box[1], box[2] - box[0], box[3] - box[1]);
        g.clip();
        g.clearRect(box[0], box[1], box[2] - box[0], box[3] - box[1]);
        g.restore();
        g.save();
        g.beginPath();
        const toCourse = (sx, sy) => [this.left + sx / r / this.scale,
                                      this.top + (sy / r - kRulerHeight) / this.scale];
        const [cx0, cy0] = toCourse(box[0], box[1]);
        const [cx1, cy1] = toCourse(box[2], box[3]);
        g.rect(cx0, cy0, cx1 - cx0, cy1 - cy0);
        g.clip();
        const cellOf = (y) => Math.floor((kCourseHeight - 1 - y) / kCellPitch);
        drawCells([Math.max(first, columnAt(cx0) - 1), Math.min(last, columnAt(cx1) + 1)],
                  [Math.max(0, cellOf(cy1) - 1), Math.min(kCellsPerColumn - 1, cellOf(cy0) + 1)]);
        g.restore();
      }
    }
    layer.place = place;
    layer.drawn = pictures ? pictures.slice() : null;
    return layer.canvas;
  }

  // One cell's block as the game draws it (nothing in an open cell).
  drawBlock(g, column, cell) {
    const shown = this.pictureIn(column, cell);
    if (shown === 0) return;
    const surface = shown === 2;
    const name = surface ? 'surface' : 'covered';
    const picture = this.scaledPicture(name);
    const x = columnLeft(column);
    const y = cellTop(cell);
    if (picture) {
      // At the picture's own size, as the game draws it.
      g.drawImage(picture, x, y, this.pictures[name].width, this.pictures[name].height);
    } else {
      g.fillStyle = surface ? '#3d9b35' : '#6b4a2b';
      g.fillRect(x, y, kColumnPitch, kCellPitch);
    }
  }

  // A block picture at the zoomed view's screen scale, made again when the zoom changes: drawing
  // hundreds of scaled pictures a frame is slow on a software canvas, copying them is not.
  scaledPicture(name) {
    const picture = this.pictures[name];
    if (!picture) return null;
    const factor = this.scale * this.pixelRatio;
    this.scaledPictures ??= {};
    const cached = this.scaledPictures[name];
    if (cached?.factor === factor) return cached.canvas;
    const canvas = document.createElement('canvas');
    canvas.width = Math.max(1, Math.round(picture.width * factor));
    canvas.height = Math.max(1, Math.round(picture.height * factor));
    const g = canvas.getContext('2d');
    g.imageSmoothingEnabled = factor < 1;
    g.drawImage(picture, 0, 0, canvas.width, canvas.height);
    this.scaledPictures[name] = {factor, canvas};
    return canvas;
  }

  // The background picture at the zoomed view's screen scale, made again when the zoom changes.
  scaledBackground() {
    const back = this.pictures.back;
    if (!back || !this.backgroundSpacing) return null;
    const factor = this.scale * this.pixelRatio;
    if (this.scaledBack?.factor !== factor) {
      const width = Math.max(1, Math.round(back.width * factor));
      const height = Math.max(1, Math.round(back.height * factor));
      const canvas = document.createElement('canvas');
      canvas.width = width;
      canvas.height = height;
      canvas.getContext('2d').drawImage(back, 0, 0, width, height);
      this.scaledBack = {factor, canvas};
    }
    return this.scaledBack.canvas;
  }

  drawRunnerAtStart(g) {
    const start = this.runnerStart;
    if (!start) return;
    const {cage, hamster} = this.pictures;
    if (cage) {
      g.drawImage(cage, start.x - (cage.width * kCageScale) / 2,
                  start.y - (cage.height * kCageScale) / 2, cage.width * kCageScale,
                  cage.height * kCageScale);
    }
    if (hamster) {
      g.drawImage(hamster, start.x - (hamster.width * kHamsterScale) / 2,
                  start.y + kHamsterDrop - (hamster.height * kHamsterScale) / 2,
                  hamster.width * kHamsterScale, hamster.height * kHamsterScale);
    }
    if (!cage && !hamster) {
      g.strokeStyle = '#c60';
      g.strokeRect(start.x, start.y, start.width, start.height);
    }
  }

  // The route's path (the runner box's centre, frame by frame), its jumps, and for a stage that
  // cannot be cleared the column where the best attempt ended. `fx` and `fy` map course x and y;
  // `small` on the overview.
  drawRoute(g, fx, fy, small) {
    const verdict = this.verdict;
    const start = this.runnerStart;
    if (!verdict || !start) return;
    const route = verdict.route;
    const halfW = start.width / 2;
    const halfH = start.height / 2;
    const point = (i) => [fx(route[i] + route[i + 3] + halfW), fy(route[i + 1] + halfH)];
    const thin = small ? 1 : 2.5 / this.scale;
    if (!verdict.cleared) {
      const left = columnLeft(verdict.endColumn);
      g.fillStyle = 'rgba(220,20,20,0.35)';
      g.fillRect(fx(left), fy(cellTop(kCellsPerColumn - 1)), fx(left + kColumnPitch) - fx(left),
                 fy(kCourseHeight) - fy(cellTop(kCellsPerColumn - 1)));
    }
    g.strokeStyle = verdict.cleared ? 'rgba(255,140,0,0.9)' : 'rgba(200,0,0,0.9)';
    g.lineWidth = thin;
    g.setLineDash(verdict.cleared ? [] : [4 * thin, 3 * thin]);
    g.beginPath();
    for (let i = 0; i < route.length; i += 5) {
      const [x, y] = point(i);
      if (i === 0) g.moveTo(x, y);
      else g.lineTo(x, y);
    }
    g.stroke();
    g.setLineDash([]);
    // The focused jump's window: where on the course the runner is in the frames it could start
    // on, as a bar at the height it takes off from.
    const jump = this.focusJump;
    if (jump && !small) {
      const at = (frame) => route[(frame - 1) * 5] + route[(frame - 1) * 5 + 3] + halfW;
      const y = fy(jump.y) + halfH;
      g.strokeStyle = 'rgba(20,150,60,0.85)';
      g.lineWidth = 6 / this.scale;
      g.beginPath();
      g.moveTo(at(jump.first), y);
      g.lineTo(Math.max(at(jump.last), at(jump.first) + 2 / this.scale), y);
      g.stroke();
      g.lineWidth = 2 / this.scale;
      g.strokeStyle = '#0a5';
      g.beginPath();
      g.arc(jump.x, fy(jump.y), 9 / this.scale, 0, 2 * Math.PI);
      g.stroke();
    }
    g.fillStyle = '#fff';
    g.strokeStyle = '#d60';
    for (let i = 0; i < route.length; i += 5) {
      if (!route[i + 4]) continue;
      const [x, y] = point(i);
      g.beginPath();
      g.arc(x, y, small ? 2 : 5 / this.scale, 0, 2 * Math.PI);
      g.fill();
      g.stroke();
    }
  }
}
