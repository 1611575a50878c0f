// A first visit on a phone's link (Fast 4G, cold cache) up to the title's first frame, in fresh
// browser contexts: each file is asked for once (the title's backdrop aside, which the page's
// style asks for apart, as an image the page's reads cannot share, and the icons the browser asks
// for), none of the full-size pictures the build prepared copies of (the page draws them only
// from the copies), and no table (the page carries them: each would cost a round trip).
import assert from 'node:assert/strict';
import {readFile} from 'node:fs/promises';
import path from 'node:path';
import {describe, it} from 'node:test';

import {PredefinedNetworkConditions} from 'puppeteer-core';

import {site, useSite} from '../support/web/site_fixture.mjs';

const fixture = useSite();
const kVisits = 4;  // a fault of timing shows in some visits only

async function visit() {
  const context = await fixture.browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.emulateNetworkConditions(PredefinedNetworkConditions['Fast 4G']);
    const asked = [];
    page.on('request', (request) => {
      asked.push({path: decodeURIComponent(new URL(request.url()).pathname).slice(1),
                  type: request.resourceType()});
    });
    await page.goto(`${fixture.server.url}index.html`);
    await page.waitForFunction(() => window.cageFirstFrameMs !== undefined,
                               {polling: 20, timeout: 60000});
    return asked;
  } finally {
    await context.close();
  }
}

describe('a first visit on a phone\'s link', () => {
  it('asks for each file once, for no full-size picture that has copies and for no table', async () => {
    const known = JSON.parse(await readFile(path.join(site, 'pictures/pictures.json'), 'utf8'));
    const prepared = Object.keys(known).filter((picture) => known[picture].sized.length > 0)
        .map((picture) => 'data/' + picture);
    assert.ok(prepared.includes('data/画像/title.jpg'), 'the title picture has a copy');
    for (let i = 0; i < kVisits; ++i) {
      const asked = await visit();
      // The browser's own: the page's icon and the app's.
      const paths = asked.filter(({type, path}) => type !== 'image' && !path.startsWith('icons/'))
          .map(({path}) => path);
      assert.deepEqual(paths.filter((file, at) => paths.indexOf(file) !== at), [], `visit ${i + 1}`);
      assert.deepEqual(paths.filter((file) => prepared.includes(file)), [], `visit ${i + 1}`);
      assert.deepEqual(paths.filter((file) => /\.(json|conf)$/.test(file)), [], `visit ${i + 1}`);
    }
  });
});
