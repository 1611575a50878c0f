// Play from a column: the game starts where the route of the verdict reaches the column (the
// course, the runner's position and vertical speed as they are then), so what follows is what a
// whole run meets there. The column is picked on the column numbers, by T at the cell under the
// pointer, or with the button; a column the route never reaches is said, with the furthest one it
// reaches offered instead.
import {columnAt} from './course_view.js';
import {kColumns} from './stage_model.js';

export class TestFromHere {
  // `ask(message)`: posts to the verdict worker (it answers "start-at" from its last verdict, after
  // the verdict under way); `view`: the course view (its testColumn is drawn); `say(text, kind, action)`: a
  // notice, `action` an optional {label, run} button; `play(column, moment)`: opens the game from
  // there, its runs starting at `moment` of the route (run frame and the runner then).
  constructor({ask, view, say, play}) {
    this.ask = ask;
    this.view = view;
    this.say = say;
    this.play = play;
    this.asked = 0;
  }

  // Plays from `column` once the worker has said where its route reaches it.
  start(column) {
    this.view.testColumn = column;
    this.view.draw();
    this.ask({type: 'start-at', column, asked: ++this.asked});
  }

  // Plays from the column under the pointer, else the one last played from, else the middle of the
  // view (T, the button).
  startHere() {
    const view = this.view;
    if (view.hover) return this.start(view.hover.column);
    if (view.testColumn !== null) return this.start(view.testColumn);
    this.start(Math.min(kColumns - 1, columnAt(view.left + view.viewWidth() / 2)));
  }

  // The worker's answer; only the last column asked is played.
  answered({column, asked, reached, furthest, moment}) {
    if (asked !== this.asked) return;
    if (reached) {
      this.say(`Playing from column ${column}: the run starts where the route reaches it.`);
      this.play(column, moment);
      return;
    }
    this.say(`The route never reaches column ${column}: the furthest column it reaches is ` +
             `${furthest}.`, 'error', {label: `Play from column ${furthest}`,
                                       run: () => this.start(furthest)});
  }
}
