// A file the game reads otherwise than the editor shows it (bytes other than "0" and "1", line
// breaks, too short): the editor shows and saves it as 9000 cells 0 and 1, so its verdict is on
// that. The game plays the file as it is, so the page also says what the game does with those
// very bytes, by the game's own reader and solver (in the verdict worker).

export class FileVerdict {
  // `ask(message)`: posts to the verdict worker; `say(text, kind)`: the notice; `stage()`: which
  // stage is open (a number that changes whenever another one replaces it).
  constructor({ask, say, stage}) {
    this.ask = ask;
    this.say = say;
    this.stage = stage;
    this.asked = 0;
    this.reading = '';
  }

  // After `reading` (what reading the file changed) is said: the file's own verdict, when the
  // bytes are not exactly the 9000 cells the editor will save.
  check(bytes, savedText, reading) {
    ++this.asked;
    this.askedStage = this.stage();
    if (bytes.length === savedText.length && bytes.every((byte, i) => byte === savedText.charCodeAt(i))) return;
    this.reading = reading;
    this.say(`${reading} Checking what the game does with the file as it is…`);
    this.ask({type: 'solve-file', asked: this.asked, bytes});
  }

  answered({asked, verdict}) {
    // Another stage opened since: the answer no longer matters.
    if (asked !== this.asked || this.stage() !== this.askedStage || !verdict) return;
    const plays = verdict.cleared
        ? `can be cleared (${verdict.jumps} jump${verdict.jumps === 1 ? '' : 's'})`
        : `cannot be cleared (the best attempt ends at column ${verdict.endColumn})`;
    const unusual = verdict.unusual
        ? ` ${verdict.unusual} of its cells ${verdict.unusual === 1 ? 'is' : 'are'} neither a block ` +
          `nor empty to the game (the first at column ${verdict.firstUnusual[0]}, cell ` +
          `${verdict.firstUnusual[1]}); the editor shows and saves ${verdict.unusual === 1 ? 'it' : 'them'} as empty.`
        : '';
    this.say(`${this.reading} The game plays the file as it is: it ${plays}.${unusual} The ` +
             'verdict above is on the stage as the editor shows it and will save it.',
             verdict.cleared ? 'info' : 'error');
  }
}
