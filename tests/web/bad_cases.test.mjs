// Clear words for the bad cases: the page opened from disk says to serve it and how; a keys
// script that does not parse shows the parser's own error; the test hooks that serve a keys
// script (`unpaced`, `shots`) do nothing without one.
import assert from 'node:assert/strict';
import path from 'node:path';
import {pathToFileURL} from 'node:url';
import {describe, it} from 'node:test';

import {site, useSite} from '../support/web/site_fixture.mjs';

const fixture = useSite();

const statusOf = (page) => page.$eval('#status', (status) => status.textContent);

describe('bad cases', () => {
  it('opened from disk, says to serve the folder and how', async () => {
    const page = await fixture.browser.newPage();
    await page.goto(pathToFileURL(path.join(site, 'index.html')).href);
    const status = await statusOf(page);
    await page.close();
    assert.match(status, /must be served by a web server/);
    assert.match(status, /scripts\/web serve/);
    assert.match(status, /python3 -m http\.server -d build\/web/);
  });

  it('shows why a keys script does not parse', async () => {
    const page = await fixture.browser.newPage();
    const keys = encodeURIComponent('data:text/plain,2 enter\n5 jump\n');
    await page.goto(`${fixture.server.url}index.html?keys=${keys}`);
    await page.waitForFunction(() => /stopped/.test(document.getElementById('status').textContent));
    const status = await statusOf(page);
    await page.close();
    assert.match(status, /status 2/);
    assert.match(status,
                 /does not parse: line 2: expected "A\[-B\] KEY\[,KEY\.\.\.\]", got "5 jump"/);
  });

  it('ignores unpaced and shots without a keys script', async () => {
    const page = await fixture.browser.newPage();
    await page.goto(`${fixture.server.url}index.html?unpaced&shots=1,2,3`);
    await page.waitForFunction(() => window.cageGame && cageGame.frames() >= 3);
    await new Promise((resolve) => setTimeout(resolve, 500));
    const {frames, shots} = await page.evaluate(() => ({frames: cageGame.frames(),
                                                         shots: Object.keys(window.cageShots)}));
    await page.close();
    // Paced by the display (60 a second), not one frame per task (thousands a second).
    assert.ok(frames < 120, `${frames} frames in about half a second`);
    assert.deepEqual(shots, []);
  });
});
