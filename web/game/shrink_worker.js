// The page's area filter away from the page's thread (see shrink_off_thread.js): a picture and
// the sizes it is drawn at come in, one copy of it per size goes back.
import {areaResize} from './picture_resize.js';

addEventListener('message', ({data: {id, bitmap, sizes}}) => {
  try {
    const picture = {bitmap, width: bitmap.width, height: bitmap.height};
    const copies = sizes.map(({width, height}) =>
      areaResize(picture, width, height).transferToImageBitmap());
    postMessage({id, copies}, copies);
  } catch (error) {
    postMessage({id, error: error.message});
  } finally {
    bitmap.close();
  }
});
