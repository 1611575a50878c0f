// A picture the game draws smaller than it is and the build made no copy of (the game-over
// photograph, drawn a pixel smaller each way; its copy would be larger than its file) is shrunk
// by the page's worker before the game draws it, not on the page's thread in the frame that first
// draws it; without the worker, the page shrinks it itself. Either way the same pixels.
import assert from 'node:assert/strict';
import {readFile, writeFile} from 'node:fs/promises';
import path from 'node:path';
import {describe, it} from 'node:test';

import {playPage} from '../support/web/browser.mjs';
import {framesUntilLost, Keys, toStage} from '../support/web/desktop.mjs';
import {site, useSite} from '../support/web/site_fixture.mjs';
import {startServer} from '../../web/tools/static_server.mjs';

const served = {};
const fixture = useSite({extra: served});

describe('a picture the page must shrink', () => {
  it('is shrunk by the worker before it is drawn, and by the page without it, alike', async () => {
    const known = JSON.parse(await readFile(path.join(site, 'pictures/pictures.json'), 'utf8'));
    assert.ok(known['images/test_gameover.JPG'].shrinkInPage.length > 0,
              'the build leaves the game-over picture to the page');
    const keys = new Keys();
    const gameOver = toStage(keys, 1) + await framesUntilLost(1) + 2;
    served['/lost.keys'] = path.join(fixture.scratch, 'lost.keys');
    await writeFile(served['/lost.keys'], keys.text());
    const shot = gameOver + 3;
    const seen = {};
    for (const {name, hidden, shrunkOnPage, warned} of [
      {name: 'with the worker', hidden: [], shrunkOnPage: 0, warned: []},
      {name: 'without it', hidden: ['/shrink-worker.js'], shrunkOnPage: 1,
       warned: ['kit: the picture worker did not start: the page shrinks pictures itself']},
    ]) {
      const server = await startServer({root: site, hidden, extra: served});
      try {
        const {page, lines} = await playPage(
            fixture.browser,
            `${server.url}index.html?keys=lost.keys&close-at=${shot + 2}&unpaced&shots=${shot}`);
        seen[name] = await page.evaluate(() => ({
          shrunk: cageGame.picturesShrunkOnPage(), shots: window.cageShots,
        }));
        await page.close();
        assert.ok(lines.some(({text}) => text === `${gameOver},SceneGameOver`),
                  `${name}: the game over at frame ${gameOver}`);
        assert.equal(seen[name].shrunk, shrunkOnPage, name);
        assert.deepEqual(lines.filter(({type}) => type === 'warn' || type === 'warning')
                             .map(({text}) => text), warned, name);
      } finally {
        await server.close();
      }
    }
    assert.ok(seen['with the worker'].shots[shot] === seen['without it'].shots[shot],
              'the game-over frame is the same either way');
  });
});
