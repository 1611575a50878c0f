// What most browser test files share: the built site served on 127.0.0.1, headless Chromium, and
// a scratch folder, started before the file's tests and stopped after them.
import {readdirSync} from 'node:fs';
import {mkdtemp, rm} from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import {after, before} from 'node:test';

import {launchChromium} from './browser.mjs';
import {repo} from './desktop.mjs';
import {startServer} from '../../../web/tools/static_server.mjs';

export const site = path.join(repo, 'build/web');

// The game page's modules and those both pages share, as they are in web/ (the site ships only
// their bundle), for `extra`: served under /source/game/ and /source/common/, so a test can
// import one module on its own.
export function pageSources() {
  const served = {};
  for (const folder of ['game', 'common']) {
    for (const name of readdirSync(path.join(repo, 'web', folder))) {
      if (!name.endsWith('.js')) continue;
      served[`/source/${folder}/${name}`] = path.join(repo, 'web', folder, name);
    }
  }
  return served;
}

// Returns {browser, server, scratch}, filled in once the tests run; `extra` (URL path -> file) is
// served beside the site, for files a test writes.
export function useSite({extra = {}} = {}) {
  const fixture = {};
  before(async () => {
    fixture.scratch = await mkdtemp(path.join(os.tmpdir(), 'cagerunner-web-'));
    fixture.server = await startServer({root: site, extra});
    fixture.browser = await launchChromium();
  });
  after(async () => {
    await fixture.browser?.close();
    await fixture.server?.close();
    if (fixture.scratch) await rm(fixture.scratch, {recursive: true, force: true});
  });
  return fixture;
}
