// A picture file's pixels as stored: no colour profile applied, as the desktop's decoders do not
// apply one (for the page and for the worker that shrinks pictures).
export function bitmapOf(blob) {
  return createImageBitmap(blob, {colorSpaceConversion: 'none', premultiplyAlpha: 'default'});
}
