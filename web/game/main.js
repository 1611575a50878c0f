// The page's entry: starts the game's WebAssembly with the page's side of the kit, and says on
// the page how the game ended.
import createCageRunner from '../cagerunner.js';

import {makeKitCalls} from './kit_calls.js';
import {closeAt, keysScript, sceneLines} from './params.js';

const status = document.getElementById('status');

// The game's Emscripten module: settings in, runtime out (the factory fills this object).
const runtime = {
  print: (line) => console.log(line),
  printErr: (line) => console.warn(line),
  onRuntimeInitialized: () => {
    status.textContent = '';
    document.getElementById('screen').focus();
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
  if (runtime.cageKeysFailed) {
    return stopped + 'the keys script ' + keysScript + ' could not be read.';
  }
  const file = runtime.cageUnreadFile ? 'the file ' + runtime.cageUnreadFile : 'a file it needs';
  return stopped + file + ' could not be read. Reload the page to try again.';
}

runtime.cagePage = makeKitCalls(runtime);
runtime.cageSceneLines = sceneLines;
window.CageWebPage = runtime.cagePage;  // tests and benchmarks look in

// The game's exit() inside a resumed call ends it by throwing ExitStatus through the promise that
// resumed it; the page has already said how the game ended (onExit).
addEventListener('unhandledrejection', (event) => {
  if (event.reason && event.reason.name === 'ExitStatus') event.preventDefault();
});

// The test hook's keys script is read before the game starts.
async function readKeysScript() {
  if (keysScript === null) return;
  if (Number.isInteger(closeAt) && closeAt > 0) runtime.cageCloseAt = closeAt;
  try {
    const response = await fetch(keysScript);
    if (!response.ok) throw new Error('HTTP ' + response.status);
    runtime.cageKeysScript = await response.text();
  } catch (error) {
    runtime.cageKeysFailed = true;
    console.error('cannot read the keys script ' + keysScript + ': ' + error.message);
  }
}

await readKeysScript();
// A failed start has been reported by onAbort.
createCageRunner(runtime).catch(() => {});
