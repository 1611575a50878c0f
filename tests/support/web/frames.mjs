// Compares a frame of the page with the desktop's screenshot of the same frame, in the browser
// (which decodes both PNGs losslessly).
//
// The tolerance, and why: pictures are decoded by different JPEG decoders (libjpeg-turbo against
// Chromium's, whose IDCT and chroma upsampling differ by a few levels per channel), blended and
// filtered by different rasterisers (SDL's software renderer against Skia: rounding of alpha
// blends and of bilinear samples differ by a level or two, more at the sharp edges of the
// rotated cage), and text is rasterised by FreeType on the desktop and by Skia here from the same
// font files, so glyph edges differ by a pixel in places. A pixel "matches" when every channel
// is within `channel` levels; a frame matches when no more than `share` of its pixels do not and
// the mean difference over all pixels stays under `mean` levels (no overall shift of colour).
// The share is for glyph edges only: a frame without text (a run frame) gets none.
// A picture, block, sprite or text out of place, of another size or drawn in another order moves
// thousands of pixels by far more than `channel`, far beyond that share.
export const kTolerance = {channel: 48, share: 0.005, mean: 1};

export async function compareFrames(page, pageUrl, desktopUrl, {hasText = true} = {}) {
  return page.evaluate(async (a, b, tolerance) => {
    async function pixels(url) {
      const bitmap = await createImageBitmap(await (await fetch(url)).blob(),
                                             {colorSpaceConversion: 'none'});
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const ctx = canvas.getContext('2d');
      ctx.drawImage(bitmap, 0, 0);
      return ctx.getImageData(0, 0, bitmap.width, bitmap.height);
    }
    const [x, y] = await Promise.all([pixels(a), pixels(b)]);
    if (x.width !== y.width || x.height !== y.height) {
      return {outside: x.width * x.height, size: [x.width, x.height, y.width, y.height]};
    }
    let over = 0;
    let largest = 0;
    let total = 0;
    for (let i = 0; i < x.data.length; i += 4) {
      const d = Math.max(Math.abs(x.data[i] - y.data[i]), Math.abs(x.data[i + 1] - y.data[i + 1]),
                         Math.abs(x.data[i + 2] - y.data[i + 2]));
      total += d;
      largest = Math.max(largest, d);
      if (d > tolerance.channel) ++over;
    }
    const pixels_ = x.width * x.height;
    const allowed = Math.floor(tolerance.share * pixels_);
    const mean = total / pixels_;
    return {over, allowed, outside: Math.max(0, over - allowed) + (mean > tolerance.mean ? 1 : 0),
            largest, mean: +mean.toFixed(3)};
  }, pageUrl, desktopUrl, {...kTolerance, share: hasText ? kTolerance.share : 0});
}
