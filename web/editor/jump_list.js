// Every jump's window: for each jump of the route, on how many frames it could start and the
// stage still be cleared, and the first and last of them (the solver's own count). Listed below
// the course, the tightest marked; choosing one scrolls to it and draws its window on the route;
// so does hovering over a jump of the route.
import {columnAt} from './course_view.js';

const kHoverReach = 14;  // course pixels from a jump's mark that still count as on it

export class JumpList {
  // `list`: the <ol> to fill; `view`: the course view (draws `view.focusJump`).
  constructor(list, view) {
    this.list = list;
    this.view = view;
    this.jumps = [];
  }

  // The jumps of a verdict: {frame, x, y (the runner box's centre on the course), window, first,
  // last, tightest}.
  show(verdict) {
    this.jumps = [];
    this.view.focusJump = null;
    const start = this.view.runnerStart;
    if (verdict && verdict.cleared && start) {
      const route = verdict.route;
      for (let i = 0, j = 0; i < route.length; i += 5) {
        if (!route[i + 4]) continue;
        const window = verdict.jumpWindows[j];
        this.jumps.push({
          frame: i / 5 + 1, window,
          x: route[i] + route[i + 3] + start.width / 2, y: route[i + 1] + start.height / 2,
          first: verdict.jumpWindowSpans[2 * j], last: verdict.jumpWindowSpans[2 * j + 1],
          tightest: window === verdict.tightestWindow,
        });
        ++j;
      }
    }
    // A verdict with the same jumps (most while drawing) leaves the list as it is.
    const shown = JSON.stringify([this.jumps, !verdict, verdict?.cleared]);
    if (shown === this.shown) return;
    this.shown = shown;
    this.list.replaceChildren(...this.jumps.map((jump, index) => {
      const item = document.createElement('li');
      const button = item.appendChild(document.createElement('button'));
      button.type = 'button';
      button.textContent = this.describe(index);
      if (jump.tightest) item.dataset.tightest = 'true';
      button.onclick = () => this.focus(index, true);
      return item;
    }));
    if (!this.jumps.length) {
      const item = this.list.appendChild(document.createElement('li'));
      item.textContent = !verdict ? 'Checking…'
          : verdict.cleared ? 'No jumps: the stage clears without one.'
          : 'No route clears the stage yet.';
    }
  }

  describe(index) {
    const jump = this.jumps[index];
    const column = columnAt(jump.x);
    return `Jump ${index + 1} at column ${column}: it can start on ${jump.window} ` +
           `frame${jump.window === 1 ? '' : 's'} (run frames ${jump.first}–${jump.last})` +
           (jump.tightest ? ' — the tightest' : '');
  }

  focus(index, scroll = false) {
    this.view.focusJump = index === null ? null : this.jumps[index];
    if (scroll && index !== null) {
      this.view.showColumn(columnAt(this.jumps[index].x));
      this.view.zoomed.scrollIntoView({block: 'nearest'});
    }
    this.view.draw();
  }

  // The jump whose mark is at a course point, focused; its description, or '' when none is.
  hover(point) {
    let found = null;
    for (let i = 0; i < this.jumps.length; ++i) {
      const jump = this.jumps[i];
      if (Math.hypot(jump.x - point.x, jump.y - point.y) <= kHoverReach / Math.min(1, this.view.scale)) found = i;
    }
    if ((found === null ? null : this.jumps[found]) !== this.view.focusJump) this.focus(found);
    return found === null ? '' : this.describe(found);
  }
}
