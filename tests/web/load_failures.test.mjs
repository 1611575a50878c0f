// A page whose WebAssembly cannot be loaded says so on the page instead of waiting for ever.
import assert from 'node:assert/strict';
import path from 'node:path';
import {after, before, describe, it} from 'node:test';

import {launchChromium} from '../support/web/browser.mjs';
import {repo} from '../support/web/desktop.mjs';
import {startServer} from '../../web/tools/static_server.mjs';

let browser;
let server;

before(async () => {
  server = await startServer({root: path.join(repo, 'build/web'),
                              hidden: ['/cagerunner.wasm', '/stage_editor.wasm']});
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  await server?.close();
});

describe('a WebAssembly program that does not load', () => {
  for (const {page, shows, says} of [
    {page: 'index.html', shows: '#status', says: /stopped because of an error/},
    {page: 'editor.html', shows: '#notice', says: /stage editor could not start/},
  ]) {
    it(`is said on ${page}`, async () => {
      const tab = await browser.newPage();
      await tab.goto(server.url + page);
      await tab.waitForFunction((selector, pattern) =>
        new RegExp(pattern).test(document.querySelector(selector)?.textContent ?? ''),
                                {timeout: 20000}, shows, says.source);
      await tab.close();
    });
  }
});
