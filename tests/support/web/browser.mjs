// Headless Chromium from Debian, driven by puppeteer-core, with the page's console collected.
import {mkdtemp, rm} from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';

import puppeteer from 'puppeteer-core';

export async function launchChromium(extraArgs = []) {
  const profile = await mkdtemp(path.join(os.tmpdir(), 'cagerunner-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: [
      '--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
      // The browser's own address-bar pop-ups: this Chromium loads them at its start, apart from
      // the page, for about a second of processor time beside the page's start, which the tests
      // and the bench measure.
      '--disable-features=WebUIOmniboxPopup,WebUIOmniboxAimPopup',
      ...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : []),
      ...extraArgs,
    ],
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    await rm(profile, {recursive: true, force: true});
  };
  return browser;
}

// Opens `url` and resolves when the game has printed its "exit,CODE" line (or the page has
// said it stopped). Console lines: {type, text}; page errors are console lines of type 'pageerror'.
export async function playPage(browser, url, {timeoutMs = 180000, onPage} = {}) {
  const page = await browser.newPage();
  await page.setViewport({width: 640, height: 480});
  const lines = [];
  let finish;
  const finished = new Promise((resolve) => (finish = resolve));
  page.on('console', (message) => {
    lines.push({type: message.type(), text: message.text()});
    if (/^exit,-?\d+$/.test(message.text())) finish();
  });
  page.on('pageerror', (error) => {
    lines.push({type: 'pageerror', text: String(error)});
    finish();
  });
  if (onPage) await onPage(page);
  await page.goto(url);
  let timer;
  const timedOut = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`no exit line within ${timeoutMs} ms`)), timeoutMs);
  });
  try {
    await Promise.race([finished, timedOut]);
  } finally {
    clearTimeout(timer);
  }
  return {page, lines};
}
