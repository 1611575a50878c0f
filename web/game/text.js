// Text: the web fonts the site carries, chosen by the game's face names through the kit's
// fonts.conf and sized by line height as FreeType sizes them on the desktop; rendered strings
// are kept.
import {fetchOk} from '../common/fetch.js';

import {fetchDataOk} from './files.js';
import {handles, newHandle} from './handles.js';
import {warn} from './log.js';
import {screen} from './screen.js';

const kCachedTexts = 256;
const kCachedFonts = 32;

const lettering = {
  faces: new Map(),     // asked-for face name -> shipped family
  fallbackFamily: null,
  shipped: new Set(),   // families of the fonts this page carries
  metrics: new Map(),   // family -> {unitsPerEm, ascender, descender} of its font file
  defaultFont: null,
  fonts: new Map(),     // request -> font, the oldest forgotten past kCachedFonts
  nextFontId: 1,
  rendered: new Map(),  // rendered strings, least recently drawn first
  scratch: null,
};

async function loadFonts() {
  let list;
  try {
    list = await (await fetchOk('fonts/fonts.json')).json();
  } catch (error) {
    warn('no fonts: ' + error.message);
    return;
  }
  await Promise.all(list.map(async (font) => {
    try {
      const face = new FontFace(font.family, 'url(fonts/' + encodeURIComponent(font.file) + ')');
      document.fonts.add(await face.load());
      lettering.shipped.add(font.family);
      lettering.metrics.set(font.family, font);
    } catch (error) {
      warn('cannot load font ' + font.file + ': ' + error.message);
    }
  }));
}

// The face names the game asks for come from the kit's fonts.conf: each alias goes to the
// first of its preferred families that this page carries; any other name to the first
// fallback family carried.
async function loadFaceTable() {
  let table;
  try {
    table = await (await fetchDataOk('fonts.conf')).text();
  } catch (error) {
    warn('no face table: ' + error.message);
    return;
  }
  const xml = new DOMParser().parseFromString(table, 'application/xml');
  const carried = (nodes) => Array.from(nodes).map((n) => n.textContent.trim())
                                 .find((family) => lettering.shipped.has(family));
  for (const alias of xml.querySelectorAll('alias')) {
    const name = alias.querySelector(':scope > family');
    const family = carried(alias.querySelectorAll('prefer > family'));
    if (name && family) lettering.faces.set(name.textContent.trim(), family);
  }
  lettering.fallbackFamily = carried(xml.querySelectorAll('match edit string')) ||
                             lettering.shipped.values().next().value || 'sans-serif';
}

function cssFont(font, em) {
  return (font.italic ? 'italic ' : '') + (font.bold ? 'bold ' : '') + em + 'px "' +
         font.family + '"';
}

// The game's size is the height of a line of text, not the em size: take the pixel size whose
// line comes closest, with the font file's metrics rounded up as FreeType rounds them on the
// desktop (ascent and line height each rounded up).
function makeFont(face, size, thickness, antialiased, italic) {
  const family = lettering.faces.get(face) || lettering.fallbackFamily;
  const font = {family, size, antialiased, italic, bold: thickness >= 7,
                id: lettering.nextFontId++};
  const metrics = lettering.metrics.get(family) ||
                  {unitsPerEm: 1000, ascender: 800, descender: -200};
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
  if (!lettering.scratch) {
    lettering.scratch = new OffscreenCanvas(1, 1).getContext('2d', {willReadFrequently: true});
  }
  return lettering.scratch;
}

function renderText(font, text, rgb) {
  const key = font.id + '|' + rgb + '|' + text;
  const found = lettering.rendered.get(key);
  if (found) {
    lettering.rendered.delete(key);
    lettering.rendered.set(key, found);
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
  lettering.rendered.set(key, canvas);
  if (lettering.rendered.size > kCachedTexts) {
    lettering.rendered.delete(lettering.rendered.keys().next().value);
  }
  return canvas;
}

// A first text in a font costs the browser the font's setting up, which would otherwise fall in
// the game's first frame: a letter in each font the page carries, plain and bold, is drawn
// beforehand, in a task of its own.
export function prepareLettering() {
  const ctx = scratchContext();
  for (const family of lettering.shipped) {
    for (const bold of [false, true]) {
      ctx.font = cssFont({family, bold, italic: false}, 16);
      ctx.measureText('A');
      ctx.fillText('A', 0, 1);
    }
  }
  ctx.getImageData(0, 0, 1, 1);
}

// The fonts and the face table, before the game's first text.
export async function loadText() {
  await loadFonts();
  await loadFaceTable();
}

export function forgetRenderedTexts() {
  lettering.rendered.clear();
}

export function createFont(face, size, thickness, antialiased, italic) {
  // The same request gets the same font, and with it the strings already drawn in it: the game
  // makes and releases its fonts in every frame.
  const request = [face, size, thickness, antialiased, italic].join('|');
  let font = lettering.fonts.get(request);
  if (!font) {
    font = makeFont(face, size, thickness, antialiased, italic);
    lettering.fonts.set(request, font);
    if (lettering.fonts.size > kCachedFonts) {
      lettering.fonts.delete(lettering.fonts.keys().next().value);
    }
  }
  return newHandle({font});
}

export function drawText(fontHandle, x, y, text, rgb) {
  let font;
  if (fontHandle === -1) {
    // "ＭＳ ゴシック" 16, not antialiased: the face of the game's plain texts.
    if (!lettering.defaultFont) {
      lettering.defaultFont =
          makeFont('\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF', 16, 6, false, false);
    }
    font = lettering.defaultFont;
  } else {
    const entry = handles.get(fontHandle);
    if (!entry || !entry.font) return -1;
    font = entry.font;
  }
  if (text.length === 0) return 0;
  const rendered = renderText(font, text, rgb);
  if (rendered) screen.ctx.drawImage(rendered, x, y);
  return 0;
}
