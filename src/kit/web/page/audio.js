// Music: the game's tunes rendered ahead of time by the desktop's synthesiser and SoundFont
// (music/music.json lists them), decoded by the browser and played with Web Audio. The tunes are
// fetched and decoded once the title shows, so a stage's tune starts with the stage.
//
// Browsers start sound only from a user gesture, and not every key counts as one (Escape, or a
// modifier alone): every gesture tries again until the sound runs. The music pauses with the game
// and goes on from where it was.
import {warn} from './log.js';

const kPlayWait = 0;  // returns when the tune has ended
const kPlayLoop = 3;  // repeats; anything else plays once

const music = {
  tunes: null,          // promise of game path -> {file, passSeconds}
  decoded: new Map(),   // game path -> promise of {once, loop: null or AudioBuffer}
  context: null,        // the AudioContext, made at the first gesture
  output: null,         // the gain every tune goes through
  paused: false,        // the game is paused (hidden tab, lost focus)
  wanted: null,         // {path, type, done}: what should be playing
  sources: [],          // the sources playing `wanted`
  failed: false,        // the sound cannot start; said once on the page
};

function sayNoSound(reason) {
  if (music.failed) return;
  music.failed = true;
  warn('music is off: ' + reason);
  const notice = document.getElementById('notice');
  if (notice) notice.textContent = 'No sound: this browser did not let the page play audio.';
}

function readTunes() {
  if (!music.tunes) {
    music.tunes = fetch('music/music.json')
        .then((response) => {
          if (!response.ok) throw new Error('music/music.json HTTP ' + response.status);
          return response.json();
        })
        .catch((error) => {
          warn('no music: ' + error.message);
          return {};
        });
  }
  return music.tunes;
}

// Decoding needs no running context (and so no gesture): an offline one at Opus's own rate.
let decoder = null;
function decode(bytes) {
  if (!decoder) decoder = new OfflineAudioContext(2, 1, 48000);
  return decoder.decodeAudioData(bytes);
}

// The tune as one buffer (its pass and the fade after it), decoded once; null when it cannot be.
function decodedTune(path) {
  let found = music.decoded.get(path);
  if (!found) {
    found = (async () => {
      const tune = (await readTunes())[path];
      if (!tune) throw new Error('no rendering of it in music/music.json');
      const url = 'music/' + encodeURIComponent(tune.file);
      const response = await fetch(url);
      if (!response.ok) throw new Error(url + ' HTTP ' + response.status);
      const once = await decode(await response.arrayBuffer());
      return {once, passSeconds: Math.min(tune.passSeconds, once.duration), loop: null};
    })().catch((error) => {
      warn('cannot play music ' + path + ': ' + error.message);
      return null;
    });
    music.decoded.set(path, found);
  }
  return found;
}

// Fetches and decodes every tune while the player looks at the title, one after the other, and
// none while a tune the game asked for is still on its way: that one has the line to itself.
export function prefetchMusic() {
  const start = async () => {
    for (const path of Object.keys(await readTunes())) {
      if (music.wanted) await decodedTune(music.wanted.path);
      await decodedTune(path);
    }
  };
  if (window.requestIdleCallback) requestIdleCallback(start, {timeout: 500});
  else setTimeout(start, 0);
}

// A repeating tune sounds, from its second pass on, with the fade of the pass before over its
// start, as the synthesiser plays it on the desktop: the pass with every later part of the
// rendering folded onto it.
function loopBuffer(tune) {
  if (tune.loop) return tune.loop;
  const once = tune.once;
  const pass = Math.max(1, Math.round(tune.passSeconds * once.sampleRate));
  const loop = new AudioBuffer({numberOfChannels: once.numberOfChannels, length: pass,
                                sampleRate: once.sampleRate});
  for (let channel = 0; channel < once.numberOfChannels; ++channel) {
    const from = once.getChannelData(channel);
    const to = loop.getChannelData(channel);
    for (let i = 0; i < from.length; ++i) to[i % pass] += from[i];
  }
  tune.loop = loop;
  return loop;
}

function stopSources() {
  for (const source of music.sources) {
    source.onended = null;
    try {
      source.stop();
    } catch {
      // never started
    }
  }
  music.sources = [];
}

// Starts `wanted` from its beginning, if its tune is decoded and the sound can run.
async function startWanted(wanted) {
  const tune = await decodedTune(wanted.path);
  if (wanted !== music.wanted) return;
  if (!tune || !music.context) {
    wanted.done();
    return;
  }
  stopSources();
  const context = music.context;
  const at = context.currentTime;
  const first = new AudioBufferSourceNode(context, {buffer: tune.once});
  first.connect(music.output);
  music.sources.push(first);
  if (wanted.type === kPlayWait) {
    // The game goes on when the tune's last note starts to fade, and the fade is cut there.
    first.onended = () => wanted.done();
    first.start(at, 0, tune.passSeconds);
  } else if (wanted.type === kPlayLoop) {
    first.start(at, 0, tune.passSeconds);
    const again = new AudioBufferSourceNode(context, {buffer: loopBuffer(tune), loop: true});
    again.connect(music.output);
    again.start(at + tune.passSeconds);
    music.sources.push(again);
    wanted.done();
  } else {
    first.start(at);
    wanted.done();
  }
}

function followGame() {
  const context = music.context;
  if (!context || context.state === 'closed') return;
  if (music.paused) {
    context.suspend().catch(() => {});
  } else if (context.state !== 'running') {
    context.resume().catch((error) => sayNoSound(error.message));
  }
}

// Every user gesture: the sound starts (or starts again) unless the game is paused.
function onGesture() {
  if (music.failed) return;
  // An event the browser does not count as a gesture (Escape, say) would make a suspended
  // context and a warning; it waits for one that counts.
  if (navigator.userActivation && !navigator.userActivation.isActive) return;
  if (!music.context) {
    try {
      music.context = new AudioContext({latencyHint: 'playback'});
    } catch (error) {
      sayNoSound(error.message);
      return;
    }
    music.output = new GainNode(music.context);
    music.output.connect(music.context.destination);
    if (music.wanted) startWanted(music.wanted);
  }
  followGame();
}

// Gestures are whatever the browser may count as one: keys (any, Escape and modifiers included),
// a mouse button, a finger down or lifted. `hear(listener)` adds one more source of them (a pad).
export function listenForGestures(hear) {
  for (const type of ['keydown', 'keyup', 'pointerdown', 'pointerup', 'touchstart', 'touchend',
                      'click']) {
    addEventListener(type, onGesture, {capture: true, passive: true});
  }
  if (hear) hear(onGesture);
}

// The game pauses (hidden tab, lost focus) and goes on: so does the music.
export function pauseMusic(paused) {
  music.paused = paused;
  followGame();
}

export function stopMusic() {
  stopSources();
  if (music.wanted) music.wanted.done();
  music.wanted = null;
}

export async function playMusic(path, type) {
  stopMusic();
  let done;
  const finished = new Promise((resolve) => (done = resolve));
  const wanted = {path, type, done};
  music.wanted = wanted;
  startWanted(wanted);
  // Waiting for a tune in a page with no sound yet would stop the game: it goes on at once.
  if (type === kPlayWait && music.context) await finished;
  return 0;
}

// For tests and benchmarks: the sound's state ('none' before the first gesture).
export function audioState() {
  return music.context ? music.context.state : 'none';
}
