// A drag that draws goes on past the edge of the view: while the pointer is beyond the left or
// right edge, the view scrolls that way (faster the further beyond), and the drag reaches the
// cells that come into view at the edge.
const kSpeed = 0.25;  // screen pixels scrolled per animation frame for each pixel beyond the edge
const kFastest = 60;

export class EdgeScroll {
  // `view`: the course view; `reach(point)`: extends the drag to a point of the view.
  constructor(view, reach) {
    this.view = view;
    this.reach = reach;
    this.point = null;
    this.beyond = 0;
    this.frame = 0;
  }

  // The pointer of a drag, in CSS pixels of the view's content box.
  follow(point) {
    const width = this.view.zoomed.width / this.view.pixelRatio;  // no layout asked for mid-stroke
    this.point = point;
    this.beyond = point.x < 0 ? point.x : point.x > width ? point.x - width : 0;
    if (this.beyond && !this.frame) this.frame = requestAnimationFrame(() => this.step());
  }

  stop() {
    cancelAnimationFrame(this.frame);
    this.frame = 0;
    this.beyond = 0;
  }

  step() {
    this.frame = 0;
    if (!this.beyond) return;
    const pixels = Math.max(-kFastest, Math.min(kFastest, this.beyond * kSpeed));
    this.view.scrollBy(pixels / this.view.scale, 0);
    const width = this.view.zoomed.width / this.view.pixelRatio;  // no layout asked for mid-stroke
    this.reach({x: Math.max(0, Math.min(width - 1, this.point.x)), y: this.point.y});
    this.frame = requestAnimationFrame(() => this.step());
  }
}
