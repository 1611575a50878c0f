// The desktop page's fullscreen button: clicked, it gives the keyboard back to the game and fades
// with the mouse like before, instead of keeping its focus style over the picture.
import assert from 'node:assert/strict';
import {describe, it} from 'node:test';

import {openLivePage} from '../support/web/live_page.mjs';
import {useSite} from '../support/web/site_fixture.mjs';

const fixture = useSite();

describe('the fullscreen button', () => {
  it('once clicked, leaves the focus to the game and fades when the mouse rests', async () => {
    const live = await openLivePage(fixture.browser, fixture.server.url,
                                    {viewport: {width: 800, height: 480}});
    const {page} = live;
    const box = await page.$eval('#fullscreen', (e) => e.getBoundingClientRect().toJSON());
    await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
    await page.mouse.move(400, 240);  // back over the picture
    await new Promise((resolve) => setTimeout(resolve, 3200));  // the mouse's 2.5 s, the fade
    const after = await page.$eval('#fullscreen', (e) => ({
      opacity: getComputedStyle(e).opacity, focused: document.activeElement.id,
    }));
    assert.deepEqual(after, {opacity: '0', focused: 'screen'});
    await page.close();
  });
});
