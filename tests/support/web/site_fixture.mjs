// What most browser test files share: the built site served on 127.0.0.1, headless Chromium, and
// a scratch folder, started before the file's tests and stopped after them.
import {mkdtemp, rm} from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import {after, before} from 'node:test';

import {launchChromium} from './browser.mjs';
import {repo} from './desktop.mjs';
import {startServer} from '../../../web/tools/static_server.mjs';

export const site = path.join(repo, 'build/web');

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
