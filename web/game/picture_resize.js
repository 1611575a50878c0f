// Pictures drawn smaller than they are, downscaled by area as the desktop does.

// The pixels of a picture or canvas.
export function pixelsOf(source, width, height) {
  const canvas = new OffscreenCanvas(width, height);
  const ctx = canvas.getContext('2d', {willReadFrequently: true});
  ctx.drawImage(source, 0, 0);
  return ctx.getImageData(0, 0, width, height);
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

export function areaResize(picture, width, height) {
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
