// The page side of the web backend: the canvas, key events, pictures, text, music, files and
// frame pacing. The kit's calls reach it through web_kit_library.js.
var CageWebPage = (() => {
  const kWidth = 640;
  const kHeight = 480;
  const kStepMs = 1000 / 60;  // the game's speeds are tuned for 60 steps a second
  const kCachedTexts = 256;
  const kCachedFonts = 32;
  const kCachedSizes = 8;  // sizes kept per picture
  const kReleasedPictures = 8;
  const kMostPixels = 4096 * 4096;

  const params = new URLSearchParams(location.search);
  const unpaced = params.has('unpaced');  // test runs: one step per task, not per display frame
  // Test runs: frames whose pixels are kept as PNG data URLs in window.cageShots.
  const shotFrames = new Set((params.get('shots') || '').split(',').filter(Boolean).map(Number));
  window.cageShots = {};

  // Page key codes to the kit's (PC set-1 scan codes, extended keys + 128).
  const kKeyCodes = {
    Escape: 0x01, Digit1: 0x02, Digit2: 0x03, Digit3: 0x04, Digit4: 0x05, Digit5: 0x06,
    Digit6: 0x07, Digit7: 0x08, Digit8: 0x09, Digit9: 0x0A, Digit0: 0x0B, Minus: 0x0C,
    Equal: 0x0D, Backspace: 0x0E, Tab: 0x0F, KeyQ: 0x10, KeyW: 0x11, KeyE: 0x12, KeyR: 0x13,
    KeyT: 0x14, KeyY: 0x15, KeyU: 0x16, KeyI: 0x17, KeyO: 0x18, KeyP: 0x19, BracketLeft: 0x1A,
    BracketRight: 0x1B, Enter: 0x1C, ControlLeft: 0x1D, KeyA: 0x1E, KeyS: 0x1F, KeyD: 0x20,
    KeyF: 0x21, KeyG: 0x22, KeyH: 0x23, KeyJ: 0x24, KeyK: 0x25, KeyL: 0x26, Semicolon: 0x27,
    Quote: 0x28, Backquote: 0x29, ShiftLeft: 0x2A, Backslash: 0x2B, KeyZ: 0x2C, KeyX: 0x2D,
    KeyC: 0x2E, KeyV: 0x2F, KeyB: 0x30, KeyN: 0x31, KeyM: 0x32, Comma: 0x33, Period: 0x34,
    Slash: 0x35, ShiftRight: 0x36, NumpadMultiply: 0x37, AltLeft: 0x38, Space: 0x39,
    CapsLock: 0x3A, F1: 0x3B, F2: 0x3C, F3: 0x3D, F4: 0x3E, F5: 0x3F, F6: 0x40, F7: 0x41,
    F8: 0x42, F9: 0x43, F10: 0x44, NumLock: 0x45, ScrollLock: 0x46, Numpad7: 0x47,
    Numpad8: 0x48, Numpad9: 0x49, NumpadSubtract: 0x4A, Numpad4: 0x4B, Numpad5: 0x4C,
    Numpad6: 0x4D, NumpadAdd: 0x4E, Numpad1: 0x4F, Numpad2: 0x50, Numpad3: 0x51, Numpad0: 0x52,
    NumpadDecimal: 0x53, IntlBackslash: 0x56, F11: 0x57, F12: 0x58, NumpadEqual: 0x59,
    F13: 0x64, F14: 0x65, F15: 0x66, F16: 0x67, F17: 0x68, F18: 0x69, F19: 0x6A, F20: 0x6B,
    F21: 0x6C, F22: 0x6D, F23: 0x6E, KanaMode: 0x70, IntlRo: 0x73, F24: 0x76, Convert: 0x79,
    NonConvert: 0x7B, IntlYen: 0x7D, NumpadComma: 0x7E, MediaTrackPrevious: 0x90,
    MediaTrackNext: 0x99, NumpadEnter: 0x9C, ControlRight: 0x9D, AudioVolumeMute: 0xA0,
    LaunchApp2: 0xA1, MediaPlayPause: 0xA2, MediaStop: 0xA4, AudioVolumeDown: 0xAE,
    AudioVolumeUp: 0xB0, BrowserHome: 0xB2, NumpadDivide: 0xB5, PrintScreen: 0xB7,
    AltRight: 0xB8, Pause: 0xC5, Home: 0xC7, ArrowUp: 0xC8, PageUp: 0xC9, ArrowLeft: 0xCB,
    ArrowRight: 0xCD, End: 0xCF, ArrowDown: 0xD0, PageDown: 0xD1, Insert: 0xD2, Delete: 0xD3,
    MetaLeft: 0xDB, MetaRight: 0xDC, ContextMenu: 0xDD, Power: 0xDE, Sleep: 0xDF,
    BrowserSearch: 0xE5, BrowserFavorites: 0xE6, BrowserRefresh: 0xE7, BrowserStop: 0xE8,
    BrowserForward: 0xE9, BrowserBack: 0xEA, LaunchApp1: 0xEB, LaunchMail: 0xEC,
    LaunchMediaPlayer: 0xED, Lang2: 0xF1, Lang1: 0xF2,
  };
  // Keys whose browser action (scrolling, following a focused link) would disturb the game.
  const kKeepFromPage = new Set([
    'Space', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'PageUp', 'PageDown', 'Home',
    'End', 'Enter', 'Tab', 'Backspace',
  ]);

  const state = {
    canvas: null,
    ctx: null,
    handles: new Map(),      // image and font handles share one space
    nextHandle: 1,
    pictures: new Map(),     // path -> decoded picture, shared by the handles that loaded it
    // Pictures no handle holds any more, kept a while: scenes release their pictures and load
    // the same again, and a download costs far more than a read from disk.
    released: new Map(),
    faces: new Map(),        // asked-for face name -> shipped family
    fallbackFamily: null,
    shipped: new Set(),      // families of the fonts this page carries
    metrics: new Map(),      // family -> {unitsPerEm, ascender, descender} of its font file
    defaultFont: null,
    fonts: new Map(),        // request -> font, the oldest forgotten past kCachedFonts
    nextFontId: 1,
    texts: new Map(),        // rendered strings, least recently drawn first
    down: new Set(),
    // Keys pressed since they were last read, so a tap inside one frame counts: code -> {seen,
    // frames kept}. A tap made after a frame's last read (say while a picture loads) waits for
    // the next frame's reads, and no longer.
    tapped: new Map(),
    focused: true,           // only a real focus-lost event pauses the game
    stepBudget: 0,
    lastDisplay: null,
    frames: 0,
    workStart: 0,
    // Benchmarks: milliseconds of game and kit work per presented frame, by frame number (a
    // ring allocated once, so keeping it does not change the memory it measures).
    frameWork: params.has('frame-times') ? new Float64Array(1 << 17) : null,
    music: {wanted: null, audio: null, starting: false, synth: null, playing: 0},
    scratch: null,
  };

  function warn(message) {
    console.warn('kit: ' + message);
  }

  function dataUrl(path) {
    return 'data/' + path.split('/').map(encodeURIComponent).join('/');
  }

  // ---- screen ------------------------------------------------------------------------------
  function fitCanvas() {
    // Sized in device pixels, like the desktop window: a whole multiple of the game's pixels
    // where one fits (drawn crisp), otherwise as large as fits (smoothed).
    const canvas = state.canvas;
    const ratio = devicePixelRatio || 1;
    const width = innerWidth * ratio;
    const height = innerHeight * ratio;
    const whole = Math.floor(Math.min(width / kWidth, height / kHeight));
    let w = kWidth * whole;
    let h = kHeight * whole;
    if (whole < 1) {
      w = Math.min(width, height * kWidth / kHeight);
      h = w * kHeight / kWidth;
    }
    canvas.style.width = w / ratio + 'px';
    canvas.style.height = h / ratio + 'px';
    canvas.style.imageRendering = whole >= 1 ? 'pixelated' : 'auto';
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else {
      document.documentElement.requestFullscreen().catch(() => {});
    }
  }

  // ---- keyboard and focus --------------------------------------------------------------------
  function onKeyDown(event) {
    if (event.code === 'Enter' && event.altKey) {  // the fullscreen toggle never reaches the game
      event.preventDefault();
      toggleFullscreen();
      return;
    }
    if (kKeepFromPage.has(event.code)) event.preventDefault();
    const code = kKeyCodes[event.code];
    if (code !== undefined) {
      state.down.add(code);
      state.tapped.set(code, {seen: false, kept: 0});
    }
    startAudio();
  }

  function onKeyUp(event) {
    if (kKeepFromPage.has(event.code)) event.preventDefault();
    const code = kKeyCodes[event.code];
    if (code !== undefined) state.down.delete(code);
  }

  function listen() {
    addEventListener('keydown', onKeyDown);
    addEventListener('keyup', onKeyUp);
    addEventListener('blur', () => {
      state.focused = false;
      state.down.clear();
      state.tapped.clear();
    });
    addEventListener('focus', () => {
      state.focused = true;
    });
    addEventListener('resize', fitCanvas);
    // The game's exit() inside a resumed call ends it by throwing ExitStatus through the promise
    // that resumed it; the page has already said how the game ended (Module.onExit).
    addEventListener('unhandledrejection', (event) => {
      if (event.reason && event.reason.name === 'ExitStatus') event.preventDefault();
    });
    const button = document.getElementById('fullscreen');
    if (button) {
      button.addEventListener('click', toggleFullscreen);
      // Shown while the mouse moves, so it never covers the game for a player at the keyboard.
      let hide = 0;
      addEventListener('mousemove', () => {
        button.classList.add('shown');
        clearTimeout(hide);
        hide = setTimeout(() => button.classList.remove('shown'), 2500);
      });
    }
  }

  function paused() {
    return !unpaced && (document.hidden || !state.focused);
  }

  function displayFrame() {
    return new Promise((resolve) => requestAnimationFrame(resolve));
  }

  const taskChannel = new MessageChannel();
  const taskWaiters = [];
  taskChannel.port1.onmessage = () => taskWaiters.shift()();
  function nextTask() {
    return new Promise((resolve) => {
      taskWaiters.push(resolve);
      taskChannel.port2.postMessage(0);
    });
  }

  async function waitWhilePaused() {
    while (paused()) {
      await new Promise((resolve) => {
        const wake = () => {
          removeEventListener('focus', wake);
          document.removeEventListener('visibilitychange', wake);
          resolve();
        };
        addEventListener('focus', wake);
        document.addEventListener('visibilitychange', wake);
      });
    }
  }

  // One game step per displayed frame, never more than 60 a second: on a faster display some
  // display frames pass without a step.
  async function nextStep() {
    for (;;) {
      const now = await displayFrame();
      if (paused()) {
        await waitWhilePaused();
        state.lastDisplay = null;
        continue;
      }
      const elapsed = state.lastDisplay === null ? kStepMs : now - state.lastDisplay;
      state.lastDisplay = now;
      state.stepBudget = Math.min(state.stepBudget + elapsed, 2 * kStepMs);
      // A 60 Hz display's frames come a little early or late; a millisecond of slack keeps one
      // step for each of them.
      if (state.stepBudget >= kStepMs - 1) {
        state.stepBudget = Math.max(0, state.stepBudget - kStepMs);
        return;
      }
    }
  }

  // ---- pictures ------------------------------------------------------------------------------
  function isPng(bytes) {
    return bytes.length >= 8 && bytes[0] === 0x89 && bytes[1] === 0x50 && bytes[2] === 0x4E &&
        bytes[3] === 0x47;
  }
  function isJpeg(bytes) {
    return bytes.length >= 3 && bytes[0] === 0xFF && bytes[1] === 0xD8 && bytes[2] === 0xFF;
  }

  function pixelsOf(source, width, height) {
    const canvas = new OffscreenCanvas(width, height);
    const ctx = canvas.getContext('2d', {willReadFrequently: true});
    ctx.drawImage(source, 0, 0);
    return ctx.getImageData(0, 0, width, height);
  }

  async function decodePicture(path) {
    let response;
    try {
      response = await fetch(dataUrl(path));
    } catch (error) {
      warn('cannot load picture ' + path + ': ' + error.message);
      return null;
    }
    if (!response.ok) {
      warn('cannot load picture ' + path + ': HTTP ' + response.status);
      return null;
    }
    const bytes = new Uint8Array(await response.arrayBuffer());
    const png = isPng(bytes);
    if (!png && !isJpeg(bytes)) {
      warn('cannot load picture ' + path + ': neither a JPEG nor a PNG picture');
      return null;
    }
    let bitmap;
    try {
      // Pixels as stored: no colour profile applied, as the desktop decoders do not.
      bitmap = await createImageBitmap(new Blob([bytes]), {
        colorSpaceConversion: 'none',
        premultiplyAlpha: 'default',
      });
    } catch (error) {
      warn('cannot load picture ' + path + ': ' + error.message);
      return null;
    }
    if (bitmap.width * bitmap.height > kMostPixels) {
      warn('cannot load picture ' + path + ': the picture is too large (' + bitmap.width +
           ' x ' + bitmap.height + ')');
      bitmap.close();
      return null;
    }
    let seeThrough = false;
    if (png) {
      const data = pixelsOf(bitmap, bitmap.width, bitmap.height).data;
      for (let i = 3; i < data.length; i += 4) {
        if (data[i] !== 255) {
          seeThrough = true;
          break;
        }
      }
    }
    return {path, bitmap, width: bitmap.width, height: bitmap.height, seeThrough, users: 0,
            sized: []};
  }

  // Area filter: every source pixel under a target pixel counts by how much of it is covered,
  // weighted by its alpha so see-through edges keep their colour.
  function boxWeights(from, to) {
    const ratio = from / to;
    const weights = [];
    for (let t = 0; t < to; ++t) {
      const start = t * ratio;
      const end = start + ratio;
      const taps = [];
      for (let s = Math.floor(start); s < Math.min(from, Math.ceil(end)); ++s) {
        const cover = Math.min(end, s + 1) - Math.max(start, s);
        if (cover > 0) taps.push(s, cover / ratio);
      }
      weights.push(taps);
    }
    return weights;
  }

  function areaResize(picture, width, height) {
    const source = pixelsOf(picture.bitmap, picture.width, picture.height);
    const sw = picture.width;
    const sh = picture.height;
    const src = source.data;
    const across = boxWeights(sw, width);
    const down = boxWeights(sh, height);
    // Rows first: premultiplied sums, source height by target width.
    const rows = new Float32Array(width * sh * 4);
    for (let y = 0; y < sh; ++y) {
      for (let x = 0; x < width; ++x) {
        const taps = across[x];
        let r = 0, g = 0, b = 0, a = 0;
        for (let i = 0; i < taps.length; i += 2) {
          const p = (y * sw + taps[i]) * 4;
          const w = taps[i + 1] * src[p + 3];
          r += src[p] * w;
          g += src[p + 1] * w;
          b += src[p + 2] * w;
          a += w;
        }
        const q = (y * width + x) * 4;
        rows[q] = r;
        rows[q + 1] = g;
        rows[q + 2] = b;
        rows[q + 3] = a;
      }
    }
    const out = new ImageData(width, height);
    const dst = out.data;
    for (let y = 0; y < height; ++y) {
      const taps = down[y];
      for (let x = 0; x < width; ++x) {
        let r = 0, g = 0, b = 0, a = 0;
        for (let i = 0; i < taps.length; i += 2) {
          const q = (taps[i] * width + x) * 4;
          const w = taps[i + 1];
          r += rows[q] * w;
          g += rows[q + 1] * w;
          b += rows[q + 2] * w;
          a += rows[q + 3] * w;
        }
        const p = (y * width + x) * 4;
        if (a > 0) {
          dst[p] = Math.round(r / a);
          dst[p + 1] = Math.round(g / a);
          dst[p + 2] = Math.round(b / a);
        }
        dst[p + 3] = Math.round(a);
      }
    }
    const canvas = new OffscreenCanvas(width, height);
    canvas.getContext('2d').putImageData(out, 0, 0);
    return canvas;
  }

  // The picture at a drawn size: itself when drawn at its size or larger (scaled smoothly by the
  // canvas), else a downscaled copy made once and kept.
  function sizedSource(picture, width, height) {
    if (width >= picture.width && height >= picture.height) return picture.bitmap;
    for (const sized of picture.sized) {
      if (sized.width === width && sized.height === height) return sized.canvas;
    }
    const canvas = areaResize(picture, width, height);
    if (picture.sized.length === kCachedSizes) picture.sized.shift();
    picture.sized.push({width, height, canvas});
    return canvas;
  }

  function rightAngle(degrees) {
    const quarter = Math.abs(degrees) % 90;
    return quarter < 1e-6 || 90 - quarter < 1e-6;
  }

  // ---- text --------------------------------------------------------------------------------
  async function loadFonts() {
    const response = await fetch('fonts/fonts.json');
    if (!response.ok) {
      warn('no fonts: fonts/fonts.json HTTP ' + response.status);
      return;
    }
    const list = await response.json();
    await Promise.all(list.map(async (font) => {
      try {
        const face = new FontFace(font.family, 'url(fonts/' + encodeURIComponent(font.file) + ')');
        document.fonts.add(await face.load());
        state.shipped.add(font.family);
        state.metrics.set(font.family, font);
      } catch (error) {
        warn('cannot load font ' + font.file + ': ' + error.message);
      }
    }));
  }

  // The face names the game asks for come from the kit's fonts.conf: each alias goes to the
  // first of its preferred families that this page carries; any other name to the first
  // fallback family carried.
  async function loadFaceTable() {
    const response = await fetch('data/fonts.conf');
    if (!response.ok) {
      warn('no face table: data/fonts.conf HTTP ' + response.status);
      return;
    }
    const xml = new DOMParser().parseFromString(await response.text(), 'application/xml');
    const carried = (nodes) => Array.from(nodes).map((n) => n.textContent.trim())
                                   .find((family) => state.shipped.has(family));
    for (const alias of xml.querySelectorAll('alias')) {
      const name = alias.querySelector(':scope > family');
      const family = carried(alias.querySelectorAll('prefer > family'));
      if (name && family) state.faces.set(name.textContent.trim(), family);
    }
    state.fallbackFamily = carried(xml.querySelectorAll('match edit string')) ||
                           state.shipped.values().next().value || 'sans-serif';
  }

  function cssFont(font, em) {
    return (font.italic ? 'italic ' : '') + (font.bold ? 'bold ' : '') + em + 'px "' +
           font.family + '"';
  }

  // The game's size is the height of a line of text, not the em size: take the pixel size whose
  // line comes closest, with the font file's metrics rounded up as FreeType rounds them on the
  // desktop (ascent and line height each rounded up).
  function makeFont(face, size, thickness, antialiased, italic) {
    const family = state.faces.get(face) || state.fallbackFamily;
    const font = {family, size, antialiased, italic, bold: thickness >= 7, id: state.nextFontId++};
    const metrics = state.metrics.get(family) || {unitsPerEm: 1000, ascender: 800, descender: -200};
    const lineAt = (em) => ({
      ascent: Math.ceil(metrics.ascender * em / metrics.unitsPerEm),
      height: Math.ceil((metrics.ascender - metrics.descender) * em / metrics.unitsPerEm),
    });
    const opened = lineAt(size);
    let best = {em: size, ascent: opened.ascent, height: opened.height};
    const guess = Math.round(size * size / opened.height);
    for (const em of [guess - 1, guess, guess + 1]) {
      if (em < 1 || opened.height === size) continue;
      const line = lineAt(em);
      if (Math.abs(line.height - size) < Math.abs(best.height - size)) {
        best = {em, ascent: line.ascent, height: line.height};
      }
    }
    font.em = best.em;
    font.ascent = best.ascent;
    font.lineHeight = best.height;
    font.css = cssFont(font, best.em);
    return font;
  }

  function scratchContext() {
    if (!state.scratch) {
      state.scratch = new OffscreenCanvas(1, 1).getContext('2d', {willReadFrequently: true});
    }
    return state.scratch;
  }

  function renderText(font, text, rgb) {
    const key = font.id + '|' + rgb + '|' + text;
    const found = state.texts.get(key);
    if (found) {
      state.texts.delete(key);
      state.texts.set(key, found);
      return found;
    }
    const measure = scratchContext();
    measure.font = font.css;
    const width = Math.ceil(measure.measureText(text).width);
    if (width <= 0) return null;
    const canvas = new OffscreenCanvas(width, font.lineHeight);
    const ctx = canvas.getContext('2d', {willReadFrequently: !font.antialiased});
    ctx.font = font.css;
    const colour = '#' + rgb.toString(16).padStart(6, '0');
    ctx.fillStyle = colour;
    ctx.textBaseline = 'alphabetic';
    ctx.fillText(text, 0, font.ascent);
    if (!font.antialiased) {
      // Exact ink or nothing, as the desktop draws these texts: no shades at the edges.
      const image = ctx.getImageData(0, 0, width, font.lineHeight);
      const d = image.data;
      const r = (rgb >> 16) & 255, g = (rgb >> 8) & 255, b = rgb & 255;
      for (let i = 0; i < d.length; i += 4) {
        const ink = d[i + 3] >= 128;
        d[i] = r;
        d[i + 1] = g;
        d[i + 2] = b;
        d[i + 3] = ink ? 255 : 0;
      }
      ctx.putImageData(image, 0, 0);
    }
    state.texts.set(key, canvas);
    if (state.texts.size > kCachedTexts) state.texts.delete(state.texts.keys().next().value);
    return canvas;
  }

  // ---- music -------------------------------------------------------------------------------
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
  async function startAudio() {
    const music = state.music;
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
    const music = state.music;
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

  function stopMusic() {
    const music = state.music;
    music.wanted = null;
    ++music.playing;
    if (music.synth) music.synth.stopPlayer();
  }

  // ---- the kit's calls ---------------------------------------------------------------------
  return {
    async init() {
      state.canvas = document.getElementById('screen');
      state.canvas.width = kWidth;
      state.canvas.height = kHeight;
      state.ctx = state.canvas.getContext('2d', {alpha: false});
      fitCanvas();
      listen();
      await loadFonts();
      await loadFaceTable();
      state.workStart = performance.now();
      return 0;
    },

    end() {
      for (const handle of Array.from(state.handles.keys())) this.release(handle);
      state.released.forEach((picture) => picture.bitmap.close());
      state.released.clear();
      state.texts.clear();
      stopMusic();
    },

    async present() {
      ++state.frames;
      if (state.frames === 1) window.cageFirstFrameMs = performance.now();  // since navigation
      if (state.frameWork) {
        state.frameWork[state.frames % state.frameWork.length] = performance.now() - state.workStart;
      }
      if (shotFrames.has(state.frames)) {
        window.cageShots[state.frames] = state.canvas.toDataURL('image/png');
      }
      state.tapped.forEach((tap, code) => {
        if (tap.seen || tap.kept++ >= 1) state.tapped.delete(code);
      });
      if (unpaced) {
        await nextTask();
      } else {
        await nextStep();
      }
      state.workStart = performance.now();
      return 0;
    },

    async pump() {
      if (!unpaced && paused()) {
        await waitWhilePaused();
        state.lastDisplay = null;
      }
      return 0;
    },

    clear() {
      state.ctx.fillStyle = '#000';
      state.ctx.fillRect(0, 0, kWidth, kHeight);
    },

    readKeys(keys) {
      for (let code = 0; code < 256; ++code) keys[code] = state.down.has(code) ? 1 : 0;
      state.tapped.forEach((tap, code) => {
        keys[code] = 1;
        tap.seen = true;
      });
    },

    keyDown(code) {
      const tap = state.tapped.get(code);
      if (tap) tap.seen = true;
      return state.down.has(code) || tap ? 1 : 0;
    },

    async loadImage(path) {
      let picture = state.pictures.get(path);
      if (!picture && state.released.has(path)) {
        picture = state.released.get(path);
        state.released.delete(path);
        state.pictures.set(path, picture);
      }
      if (!picture) {
        picture = await decodePicture(path);
        if (!picture) return -1;
        // Another load of the same path may have finished while this one waited.
        const other = state.pictures.get(path);
        if (other) {
          picture.bitmap.close();
          picture = other;
        } else {
          state.pictures.set(path, picture);
        }
      }
      ++picture.users;
      const handle = state.nextHandle++;
      state.handles.set(handle, {picture});
      return handle;
    },

    release(handle) {
      const entry = state.handles.get(handle);
      if (!entry) return -1;  // -1, a released handle or a stranger: nothing to do
      state.handles.delete(handle);
      const picture = entry.picture;
      if (picture && --picture.users === 0) {
        state.pictures.delete(picture.path);
        state.released.set(picture.path, picture);
        if (state.released.size > kReleasedPictures) {
          const oldest = state.released.keys().next().value;
          state.released.get(oldest).bitmap.close();
          state.released.delete(oldest);
        }
      }
      return 0;
    },

    imageSize(handle) {
      const entry = state.handles.get(handle);
      return entry && entry.picture ? entry.picture : null;
    },

    drawImage(handle, x, y, width, height, transparent, degrees, flip) {
      const entry = state.handles.get(handle);
      if (!entry || !entry.picture || width <= 0 || height <= 0) return;
      const picture = entry.picture;
      const source = sizedSource(picture, width, height);
      const ctx = state.ctx;
      const blend = (transparent && picture.seeThrough) || !rightAngle(degrees);
      if (!blend && picture.seeThrough) {
        // Copied, not blended: what is see-through in the picture shows black.
        ctx.fillStyle = '#000';
        ctx.fillRect(x, y, width, height);
      }
      ctx.imageSmoothingEnabled = true;
      ctx.imageSmoothingQuality = 'low';
      if (degrees === 0 && !flip) {
        ctx.drawImage(source, x, y, width, height);
        return;
      }
      ctx.save();
      ctx.translate(x + width / 2, y + height / 2);
      ctx.rotate(degrees * Math.PI / 180);
      if (flip) ctx.scale(-1, 1);
      ctx.drawImage(source, -width / 2, -height / 2, width, height);
      ctx.restore();
    },

    createFont(face, size, thickness, antialiased, italic) {
      // The same request gets the same font, and with it the strings already drawn in it: the
      // game makes and releases its fonts in every frame.
      const request = [face, size, thickness, antialiased, italic].join('|');
      let font = state.fonts.get(request);
      if (!font) {
        font = makeFont(face, size, thickness, antialiased, italic);
        state.fonts.set(request, font);
        if (state.fonts.size > kCachedFonts) state.fonts.delete(state.fonts.keys().next().value);
      }
      const handle = state.nextHandle++;
      state.handles.set(handle, {font});
      return handle;
    },

    drawText(fontHandle, x, y, text, rgb) {
      let font;
      if (fontHandle === -1) {
        // "ＭＳ ゴシック" 16, not antialiased: the face of the game's plain texts.
        if (!state.defaultFont) {
          state.defaultFont = makeFont('\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF', 16, 6, false, false);
        }
        font = state.defaultFont;
      } else {
        const entry = state.handles.get(fontHandle);
        if (!entry || !entry.font) return -1;
        font = entry.font;
      }
      if (text.length === 0) return 0;
      const rendered = renderText(font, text, rgb);
      if (rendered) state.ctx.drawImage(rendered, x, y);
      return 0;
    },

    async playMusic(path, type) {
      state.music.wanted = {path, type};
      if (state.music.synth) {
        const playing = playWanted();
        if (type === 0) await playing;
      }
      return 0;
    },

    stopMusic,

    async fetchFile(path, largest) {
      // The page names the last file that could not be read if the game stops for it.
      const failed = () => {
        Module.cageUnreadFile = path;
        return null;
      };
      let response;
      try {
        response = await fetch(dataUrl(path));
      } catch (error) {
        warn('cannot open ' + path + ': ' + error.message);
        return failed();
      }
      if (!response.ok) {
        warn('cannot open ' + path + ': HTTP ' + response.status);
        return failed();
      }
      const bytes = new Uint8Array(await response.arrayBuffer());
      if (bytes.length > largest) {
        warn('cannot open ' + path + ': larger than ' + largest + ' bytes');
        return failed();
      }
      return bytes;
    },

    liveHandles() {
      return state.handles.size;
    },

    // For benchmarks: milliseconds of work per presented frame, and memory in use.
    frameWork: () => state.frameWork,
    frames: () => state.frames,
    wasmBytes: () => HEAP8.buffer.byteLength,
  };
})();

// The keys script of the test hook is fetched before the game starts.
(() => {
  const params = new URLSearchParams(location.search);
  const keys = params.get('keys');
  if (keys === null) return;
  const closeAt = Number(params.get('close-at'));
  if (Number.isInteger(closeAt) && closeAt > 0) Module.cageCloseAt = closeAt;
  Module.preRun = [].concat(Module.preRun || [], () => {
    addRunDependency('keys-script');
    fetch(keys)
        .then((response) => {
          if (!response.ok) throw new Error('HTTP ' + response.status);
          return response.text();
        })
        .then((text) => {
          Module.cageKeysScript = text;
        })
        .catch((error) => {
          Module.cageKeysFailed = true;
          console.error('cannot read the keys script ' + keys + ': ' + error.message);
        })
        .finally(() => removeRunDependency('keys-script'));
  });
})();
