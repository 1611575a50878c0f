// Music: the game's tunes rendered ahead of time by the desktop's synthesiser and SoundFont
// (music/music.json lists them) and played through Web Audio. A tune played once streams from an
// audio element, so it starts as soon as its first second has arrived and is decoded away from
// the page's thread; a tune played to its end or over and over, which must stop or turn round at
// an exact sample, is decoded whole first. The tunes start downloading once the title shows, but
// for those only later stages play, which wait until the game plays them.
//
// Browsers start sound only from a user gesture, and not every key counts as one (Escape, or a
// modifier alone): every gesture tries again until the sound runs. The music pauses with the game
// and goes on from where it was.
import {fetchOk} from '../common/fetch.js';

import {warn} from './log.js';

const kPlayWait = 0;  // returns when the tune has ended
const kPlayLoop = 3;  // repeats; anything else plays once

const music = {
  tunes: null,          // promise of game path -> {file, passSeconds}
  decoded: new Map(),   // game path -> promise of {once, passSeconds, loop: null or AudioBuffer}
  streams: new Map(),   // game path -> {element, node}: the tunes played once
  context: null,        // the AudioContext, made at the first gesture
  output: null,         // the gain every tune goes through
  paused: false,        // the game is paused (hidden tab, lost focus)
  wanted: null,         // {path, type, done}: what should be playing
  sources: [],          // the sources playing `wanted`
  streaming: null,      // the audio element playing `wanted`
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
    music.tunes = fetchOk('music/music.json')
        .then((response) => response.json())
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
      const once = await decode(await (await fetchOk(url)).arrayBuffer());
      return {once, passSeconds: Math.min(tune.passSeconds, once.duration), loop: null};
    })().catch((error) => {
      warn('cannot play music ' + path + ': ' + error.message);
      return null;
    });
    music.decoded.set(path, found);
  }
  return found;
}

// A tune's audio element, made once (and its download begun).
function streamOf(path, tune) {
  let stream = music.streams.get(path);
  if (!stream) {
    const element = new Audio();
    element.preload = 'auto';
    element.src = 'music/' + encodeURIComponent(tune.file);
    element.addEventListener('error', () => {
      warn('cannot play music ' + path + ': ' + element.src + ' could not be read');
    });
    stream = {element, node: null};
    music.streams.set(path, stream);
  }
  return stream;
}

// The tunes only later stages play (music/later.json): downloaded when the game first plays them.
async function laterTunes() {
  try {
    return new Set(await (await fetchOk('music/later.json')).json());
  } catch {
    return new Set();
  }
}

// Every tune a first visit plays starts downloading while the player looks at the title.
export function prefetchMusic() {
  const start = async () => {
    const [later, tunes] = await Promise.all([laterTunes(), readTunes()]);
    for (const [path, tune] of Object.entries(tunes)) {
      if (!later.has(tune.file)) streamOf(path, tune);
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
  if (music.streaming) {
    music.streaming.pause();
    music.streaming = null;
  }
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

// Streams a tune played once from its start.
async function streamWanted(wanted) {
  const tune = (await readTunes())[wanted.path];
  if (wanted !== music.wanted) return;
  wanted.done();
  if (!tune) {
    warn('cannot play music ' + wanted.path + ': no rendering of it in music/music.json');
    return;
  }
  if (!music.context) return;
  stopSources();
  const stream = streamOf(wanted.path, tune);
  if (!stream.node) {
    stream.node = music.context.createMediaElementSource(stream.element);
    stream.node.connect(music.output);
  }
  stream.element.currentTime = 0;
  music.streaming = stream.element;
  if (!music.paused && music.context.state === 'running') playStream();
}

// Starts `wanted` from its beginning, if its tune can be had and the sound can run: a tune played
// to its end or repeated from its whole decoded rendering, any other streamed.
async function startWanted(wanted) {
  if (wanted.type !== kPlayWait && wanted.type !== kPlayLoop) return streamWanted(wanted);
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
  } else {
    first.start(at, 0, tune.passSeconds);
    const again = new AudioBufferSourceNode(context, {buffer: loopBuffer(tune), loop: true});
    again.connect(music.output);
    again.start(at + tune.passSeconds);
    music.sources.push(again);
    wanted.done();
  }
}

// The sound's output, made at the first gesture the browser counts: making an AudioContext takes
// the page's thread for a tenth of a second, which the page's start would otherwise wait for (and
// a page never played makes none). A tune the game asked for before then starts from its
// beginning.
function makeOutput() {
  try {
    music.context = new AudioContext({latencyHint: 'playback'});
  } catch (error) {
    sayNoSound(error.message);
    return false;
  }
  music.output = new GainNode(music.context);
  music.output.connect(music.context.destination);
  if (music.wanted) startWanted(music.wanted);
  return true;
}

// Whether the browser can play sound at all: said at once when it cannot (the output is made at
// the first gesture).
export function prepareAudio() {
  if (!window.AudioContext) sayNoSound('this browser has no Web Audio');
}

// A streamed tune asked for before the sound could run waits, silent, at its start.
function playStream() {
  if (music.streaming && music.streaming.paused) music.streaming.play().catch(() => {});
}

// The output runs only while the game is not paused and wants a tune: a running output costs the
// page's thread a little all the time, on a still menu too. Returns the resume under way, if any.
function followGame() {
  const context = music.context;
  if (!context || context.state === 'closed') return null;
  if (music.paused || !music.wanted) {
    if (music.streaming) music.streaming.pause();
    context.suspend().catch(() => {});
    return null;
  }
  if (context.state !== 'running') {
    // Before the player's first gesture the browser would refuse, and say so on the console.
    if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return null;
    return context.resume().then(playStream, (error) => sayNoSound(error.message));
  }
  playStream();
  return null;
}

// Every user gesture: the sound starts (or starts again) unless the game is paused. One the
// browser does not count (Escape, say) leaves it waiting for the next.
export function startAudio() {
  if (music.failed) return;
  if (navigator.userActivation && !navigator.userActivation.isActive) return;
  if (!music.context && !makeOutput()) return;
  followGame();
}

// Gestures are whatever the browser may count as one: keys (any, Escape and modifiers included),
// a mouse button, a finger down or lifted. `hear(listener)` adds one more source of them (a pad).
export function listenForGestures(hear) {
  for (const type of ['keydown', 'keyup', 'pointerdown', 'pointerup', 'touchstart', 'touchend',
                      'click']) {
    addEventListener(type, startAudio, {capture: true, passive: true});
  }
  if (hear) hear(startAudio);
}

// The game pauses (hidden tab, lost focus) and goes on: so does the music.
export function pauseMusic(paused) {
  music.paused = paused;
  followGame();
}

function stopWanted() {
  stopSources();
  if (music.wanted) music.wanted.done();
  music.wanted = null;
}

export function stopMusic() {
  stopWanted();
  followGame();
}

export async function playMusic(path, type) {
  stopWanted();
  let done;
  const finished = new Promise((resolve) => (done = resolve));
  const wanted = {path, type, done};
  music.wanted = wanted;
  startWanted(wanted);
  const resumed = followGame();
  if (resumed) await resumed;
  // Waiting for a tune in a page with no sound yet would stop the game: it goes on at once.
  if (type === kPlayWait && music.context && music.context.state === 'running') await finished;
  return 0;
}

// For tests and benchmarks: the sound's state ('none' where it could not be made).
export function audioState() {
  return music.context ? music.context.state : 'none';
}
