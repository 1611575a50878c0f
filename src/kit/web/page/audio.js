// Music: FluidSynth compiled to WebAssembly (js-synthesizer) in an audio worklet, with the
// site's SoundFont.
import {dataUrl} from './files.js';
import {warn} from './log.js';

const music = {wanted: null, audio: null, starting: false, synth: null, playing: 0};

function loadScript(src) {
  return new Promise((resolve, reject) => {
    const script = document.createElement('script');
    script.src = src;
    script.onload = resolve;
    script.onerror = () => reject(new Error('cannot load ' + src));
    document.head.appendChild(script);
  });
}

// Browsers allow sound only after the player has pressed a key: the synthesiser starts then,
// with the tune that should be playing at that moment.
export async function startAudio() {
  if (music.starting) return;
  music.starting = true;
  try {
    const audio = new AudioContext();
    await loadScript('music/js-synthesizer.min.js');
    await audio.audioWorklet.addModule('music/libfluidsynth.js');
    await audio.audioWorklet.addModule('music/js-synthesizer.worklet.min.js');
    const synth = new JSSynth.AudioWorkletNodeSynthesizer();
    synth.init(audio.sampleRate);
    synth.createAudioNode(audio).connect(audio.destination);
    const response = await fetch('music/TimGM6mb.sf2');
    if (!response.ok) throw new Error('music/TimGM6mb.sf2 HTTP ' + response.status);
    await synth.loadSFont(await response.arrayBuffer());
    music.audio = audio;
    music.synth = synth;
    if (music.wanted) playWanted();
  } catch (error) {
    warn('music is off: ' + error.message);
  }
}

async function playWanted() {
  const wanted = music.wanted;
  const ticket = ++music.playing;
  let response;
  try {
    response = await fetch(dataUrl(wanted.path));
  } catch (error) {
    response = {ok: false, status: error.message};
  }
  if (!response.ok) {
    warn('cannot play music ' + wanted.path + ': HTTP ' + response.status);
    return;
  }
  const midi = await response.arrayBuffer();
  if (ticket !== music.playing) return;  // another tune was asked for meanwhile
  const synth = music.synth;
  synth.stopPlayer();
  await synth.resetPlayer();
  if (ticket !== music.playing) return;
  try {
    await synth.addSMFDataToPlayer(midi);
    synth.setPlayerLoop(wanted.type === 3 ? -1 : 1);
    await synth.playPlayer();
  } catch (error) {
    warn('cannot play music ' + wanted.path + ': ' + error.message);
    return;
  }
  if (wanted.type === 0) await synth.waitForPlayerStopped();
}

export function stopMusic() {
  music.wanted = null;
  ++music.playing;
  if (music.synth) music.synth.stopPlayer();
}

export async function playMusic(path, type) {
  music.wanted = {path, type};
  if (music.synth) {
    const playing = playWanted();
    if (type === 0) await playing;
  }
  return 0;
}
