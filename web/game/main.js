// The page's entry: starts the game's WebAssembly with the page's side of the kit, and says on
// the page how the game ended.
import createCageRunner from '../cagerunner.js';

import {fetchOk} from '../common/fetch.js';

import {makeKitCalls} from './kit_calls.js';
import {nextTask} from './next_task.js';
import {release} from './pacing.js';
import {decodeAhead} from './pictures.js';
import {gameArguments, keysScript, waitingForEditor} from './params.js';

const status = document.getElementById('status');

// The game's Emscripten module: settings in, runtime out (the factory fills this object).
const runtime = {
  print: (line) => console.log(line),
  printErr: (line) => console.warn(line),
  onRuntimeInitialized: () => {
    status.textContent = '';
    // A page loaded beforehand by the stage editor leaves the keyboard to the editor, and decodes
    // its pictures while it waits.
    if (waitingForEditor) decodeAhead();
    else nextTask().then(() => document.getElementById('screen').focus());
  },
  onExit: (code) => {
    status.textContent = exitMessage(code);
  },
  onAbort: () => {
    status.textContent = 'Cage Runner stopped because of an error. Reload the page to try again.';
  },
};
function exitMessage(code) {
  if (code === 0) return 'Cage Runner has ended. Reload the page to play again.';
  const stopped = 'Cage Runner stopped (status ' + code + '): ';
  if (runtime.cageKeysError) {
    return stopped + 'the keys script ' + keysScript + ' does not parse: ' + runtime.cageKeysError;
  }
  if (runtime.arguments.includes('--keys-unreadable')) {
    return stopped + 'the keys script ' + keysScript + ' could not be read.';
  }
  const file = runtime.cageUnreadFile ? 'the file ' + runtime.cageUnreadFile : 'a file it needs';
  return stopped + file + ' could not be read. Reload the page to try again.';
}

runtime.cagePage = makeKitCalls(runtime);
// For tests and benchmarks, as the editor page has window.cageEditor.
window.cageGame = runtime.cagePage;

// The stage editor's Play from here, into this page loaded beforehand in the editor's frame (as
// index.html#wait, so it draws nothing meanwhile) and waiting at its title: the stage (a link's code) starts at once, its runs at the moment of the
// route the editor's solver found for `column`. False when the game is not waiting at its title.
window.cageGame.playFromColumn = (code, column, {frame, x, y, speedY, landing}) => {
  if (!runtime.calledRun) return false;
  const text = new TextEncoder().encode(code + '\0');
  const at = runtime._malloc(text.length);
  runtime.HEAPU8.set(text, at);
  const started = runtime._cageweb_play_from_column(at, column, frame, x, y, speedY, landing);
  runtime._free(at);
  if (started === 1) release();
  return started === 1;
};

// The game's exit() inside a resumed call ends it by throwing ExitStatus through the promise that
// resumed it; the page has already said how the game ended (onExit).
addEventListener('unhandledrejection', (event) => {
  if (event.reason && event.reason.name === 'ExitStatus') event.preventDefault();
});

// The page's address, handed to the game once as its arguments: the game starts when both they
// (a keys script is fetched first) and its WebAssembly are ready, which is compiled meanwhile, not
// after them. The runtime reads this very list when it starts the game.
runtime.arguments = [];
runtime.instantiateWasm = (imports, receiveInstance) => {
  const url = new URL('cagerunner.wasm', import.meta.url);
  const instantiated = WebAssembly.instantiateStreaming(fetch(url, {credentials: 'same-origin'}),
                                                        imports)
      // A server that sends .wasm under another type: compiled from its bytes instead.
      .catch(async () => WebAssembly.instantiate(await (await fetchOk(url)).arrayBuffer(), imports));
  Promise.all([instantiated, gameArguments()]).then(([{instance, module}, args]) => {
    runtime.arguments.push(...args);
    receiveInstance(instance, module);
  }, (error) => {
    console.warn('cannot start the game: ' + error.message);
    runtime.onAbort(error);
  });
  return {};
};
// The game's runtime starts in a task after the page's modules (the fonts and the title's
// pictures already on their way); a failed start has been reported by onAbort.
nextTask().then(() => createCageRunner(runtime)).catch(() => {});
