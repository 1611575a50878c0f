// Pointer input on the two views: draw or fill cells on the zoomed course (mouse, pen or a
// finger), select columns, play from a column by its number, pan with Shift or the right button,
// pinch and wheel to zoom or scroll, a drag past the view's edge scrolling on, a jump of the route
// hovered, and the overview to bring a part into view.
import {cellAt, columnAt} from './course_view.js';
import {EdgeScroll} from './edge_scroll.js';
import {$, setText, showSteps} from './elements.js';
import {kColumns} from './stage_model.js';

let model = null;
let view = null;
let sections = null;
let testFromHere = null;
let jumpList = null;
let edgeScroll = null;
let tool = 'draw';

export function setTool(name) {
  tool = name;
  for (const button of document.querySelectorAll('[data-tool]')) {
    button.setAttribute('aria-pressed', String(button.dataset.tool === name));
  }
}

// The cells on the line between two cells, so a fast drag leaves no gaps.
function* cellsBetween(a, b) {
  const steps = Math.max(Math.abs(b.column - a.column), Math.abs(b.cell - a.cell), 1);
  for (let i = 0; i <= steps; ++i) {
    yield {column: Math.round(a.column + ((b.column - a.column) * i) / steps),
           cell: Math.round(a.cell + ((b.cell - a.cell) * i) / steps)};
  }
}

const zoomed = $('zoomed');
const pointers = new Map();  // pointerId -> {x, y}
let stroke = null;  // {value, last} while drawing; {value, from} for a rectangle; {columns}
                    // while selecting columns; {pan} while panning
let pinch = null;

// CSS pixels from the corner of the canvas's content box, inside its border, where it draws.
// `box`: the canvas's content box on the page, when the caller has it.
function localPoint(event, box = contentBox()) {
  return {x: event.clientX - box.left, y: event.clientY - box.top};
}

function contentBox() {
  const box = zoomed.getBoundingClientRect();
  return {left: box.left + zoomed.clientLeft, top: box.top + zoomed.clientTop};
}

// Pointer moves are handled once an animation frame, all those of the frame together (a fast
// stroke sends several a frame): its cells drawn as one change, so the page draws, and asks for a
// verdict, once a frame; the canvas's place is read once, before anything on the page changes.
let movesWaiting = [];
let dragBox = null;  // the canvas's content box while pointers are down
let movesFrame = 0;

function queueMove(event) {
  movesWaiting.push({pointerId: event.pointerId, clientX: event.clientX, clientY: event.clientY});
  if (!movesFrame) movesFrame = requestAnimationFrame(handleMoves);
}

// Handles the moves waiting (called before any other pointer event too, so they keep their
// order); the page is written only after all are handled, so no move waits for a layout.
function handleMoves() {
  cancelAnimationFrame(movesFrame);
  movesFrame = 0;
  if (!movesWaiting.length) return;
  const moves = movesWaiting;
  movesWaiting = [];
  // During a drag nothing moves the canvas on the page but a scroll of the page, so its place is
  // read once (asking for it again would lay the page out once a frame).
  const box = pointers.size ? (dragBox ??= contentBox()) : contentBox();
  let where = null;
  model.batch(() => {
    for (const move of moves) where = handleMove(move, box) ?? where;
  });
  if (where !== null) setText('where', where);
}

function cellUnder(point) {
  const course = view.coursePoint(point.x, point.y);
  return cellAt(course.x, course.y);
}

// The drag under way (cells, a rectangle or columns) reaches the cell at a point of the view.
function reachStroke(point) {
  const cell = cellUnder(point);
  if (cell && stroke?.columns !== undefined) {
    sections.select(stroke.columns, cell.column);
  } else if (cell && stroke?.from) {
    view.rectangle.to = cell;
    view.draw();
  } else if (cell && stroke?.last) {
    const {last, value} = stroke;
    model.batch(() => {
      for (const c of cellsBetween(last, cell)) model.setCell(c.column, c.cell, value);
    });
    stroke.last = cell;
  }
}

// Ends the drag under way: a rectangle is filled when `apply`, cells drawn are one step of undo.
export function finishStroke(apply = true) {
  if (stroke && stroke.from && apply && view.rectangle) {
    const {from, to, value} = view.rectangle;
    model.beginStroke();
    model.batch(() => {
      for (let column = Math.min(from.column, to.column); column <= Math.max(from.column, to.column); ++column) {
        for (let cell = Math.min(from.cell, to.cell); cell <= Math.max(from.cell, to.cell); ++cell) {
          model.setCell(column, cell, value);
        }
      }
    });
  }
  view.rectangle = null;
  model.endStroke();
  showSteps(model);
  stroke = null;
  edgeScroll.stop();
  view.draw();
}

// Esc: a rectangle being dragged is dropped; false when there was none.
export function cancelRectangle() {
  if (!stroke?.from) return false;
  finishStroke(false);
  return true;
}

// One pointer move of the zoomed view (`box`: its content box on the page).
// One pointer move of the zoomed view (`box`: its content box on the page); what the line under
// the course says about the point.
function handleMove(event, box) {
  const point = localPoint(event, box);
  if (pointers.has(event.pointerId)) pointers.set(event.pointerId, point);
  if (pinch && pointers.size === 2) {
    const [a, b] = [...pointers.values()];
    const distance = Math.hypot(a.x - b.x, a.y - b.y);
    const centre = {x: (a.x + b.x) / 2, y: (a.y + b.y) / 2};
    view.scrollBy((pinch.centre.x - centre.x) / view.scale, (pinch.centre.y - centre.y) / view.scale);
    if (pinch.distance > 0 && distance > 0) view.zoomAt(distance / pinch.distance, centre.x, centre.y);
    pinch = {distance, centre};
    return null;
  }
  const cell = cellUnder(point);
  view.hover = cell;
  const jump = stroke ? '' : jumpList.hover(view.coursePoint(point.x, point.y));
  const where = jump || (cell ? `column ${cell.column}, cell ${cell.cell}` : '');
  if (!stroke) {
    view.draw();
  } else if (stroke.pan) {
    view.scrollBy((stroke.pan.x - point.x) / view.scale, (stroke.pan.y - point.y) / view.scale);
    stroke.pan = point;
  } else {
    reachStroke(point);
    edgeScroll.follow(point);
  }
  return where;
}

// `parts`: {sections (sections.js), testFromHere (test_from_here.js), jumpList (jump_list.js)}.
export function listenToPointers(stageModel, courseView, parts) {
  model = stageModel;
  view = courseView;
  ({sections, testFromHere, jumpList} = parts);
  edgeScroll = new EdgeScroll(view, reachStroke);
  addEventListener('scroll', () => { dragBox = null; }, {capture: true, passive: true});
  addEventListener('resize', () => { dragBox = null; });
  zoomed.addEventListener('pointerdown', (event) => {
    handleMoves();
    dragBox = null;
    zoomed.setPointerCapture(event.pointerId);
    pointers.set(event.pointerId, localPoint(event));
    if (pointers.size === 2) {
      // A second finger: the stroke becomes a pan and pinch.
      if (stroke && stroke.value !== undefined) finishStroke(false);
      const [a, b] = [...pointers.values()];
      pinch = {distance: Math.hypot(a.x - b.x, a.y - b.y), centre: {x: (a.x + b.x) / 2, y: (a.y + b.y) / 2}};
      stroke = null;
      return;
    }
    if (event.button === 1 || event.button === 2 || event.shiftKey) {
      stroke = {pan: localPoint(event)};
      return;
    }
    // A column's number, above the course: play from that column.
    const onRuler = view.coursePoint(0, localPoint(event).y).y < view.top;
    if (onRuler) {
      const column = columnAt(view.coursePoint(localPoint(event).x, 0).x);
      if (column >= 0 && column < kColumns) testFromHere.start(column);
      return;
    }
    const cell = cellUnder(localPoint(event));
    if (!cell) return;
    const value = model.isBlock(cell.column, cell.cell) ? 0 : 1;
    if (tool === 'columns') {
      stroke = {columns: cell.column};
      sections.select(cell.column, cell.column);
      return;
    }
    if (tool === 'rectangle') {
      stroke = {value, from: cell};
      view.rectangle = {from: cell, to: cell, value};
      view.draw();
      return;
    }
    model.beginStroke();
    stroke = {value, last: cell};
    model.setCell(cell.column, cell.cell, value);
  });

  zoomed.addEventListener('pointermove', queueMove);

  for (const type of ['pointerup', 'pointercancel']) {
    zoomed.addEventListener(type, (event) => {
      handleMoves();
      pointers.delete(event.pointerId);
      if (pinch) {
        if (pointers.size < 2) pinch = null;
        return;
      }
      finishStroke(type === 'pointerup');
    });
  }
  zoomed.addEventListener('pointerleave', () => {
    handleMoves();
    view.hover = null;
    view.draw();
  });
  zoomed.addEventListener('contextmenu', (event) => event.preventDefault());

  zoomed.addEventListener('wheel', (event) => {
    event.preventDefault();
    const point = localPoint(event);
    if (event.ctrlKey || event.metaKey) {
      view.zoomAt(Math.exp(-event.deltaY * 0.002), point.x, point.y);
    } else if (event.altKey) {
      view.scrollBy(0, event.deltaY / view.scale);
    } else {
      const delta = Math.abs(event.deltaX) > Math.abs(event.deltaY) ? event.deltaX : event.deltaY;
      view.scrollBy(delta / view.scale, 0);
    }
  }, {passive: false});

  // The overview: click or drag to bring that part into the zoomed view.
  const overview = $('overview');
  function showOverviewPoint(event) {
    const box = overview.getBoundingClientRect();
    const column = ((event.clientX - box.left) / box.width) * kColumns;
    view.showColumn(Math.floor(column));
  }
  overview.addEventListener('pointerdown', (event) => {
    overview.setPointerCapture(event.pointerId);
    showOverviewPoint(event);
  });
  overview.addEventListener('pointermove', (event) => {
    if (overview.hasPointerCapture(event.pointerId)) showOverviewPoint(event);
  });
  overview.addEventListener('wheel', (event) => {
    event.preventDefault();
    view.scrollBy((event.deltaY + event.deltaX) / view.scale, 0);
  }, {passive: false});
}
