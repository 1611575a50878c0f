// The page's area filter away from the page's thread (see shrink_off_thread.js): a picture's file
// and the sizes it is drawn at come in, one copy of it per size goes back. The file is decoded
// here too, as the page decodes it: a picture the page had decoded would be decoded again on the
// page's thread to be sent.
import {bitmapOf} from './picture_decode.js';
import {areaResize} from './picture_resize.js';

addEventListener('message', async ({data: {id, file, sizes}}) => {
  let bitmap = null;
  try {
    bitmap = await bitmapOf(file);
    const picture = {bitmap, width: bitmap.width, height: bitmap.height};
    const copies = sizes.map(({width, height}) =>
      areaResize(picture, width, height).transferToImageBitmap());
    postMessage({id, copies}, copies);
  } catch (error) {
    postMessage({id, error: error.message});
  } finally {
    bitmap?.close();
  }
});
