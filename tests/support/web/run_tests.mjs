// Runs the browser tests one file at a time (they share one machine's cores with Chromium and
// the desktop build), on any Node from Debian 12's 18 on. Usage: node run_tests.mjs [FILE...];
// with no files, every tests/web/*.test.mjs.
import { readdirSync } from 'node:fs';
import path from 'node:path';
import { run } from 'node:test';
import { spec } from 'node:test/reporters';
import { fileURLToPath } from 'node:url';

const testsFolder = fileURLToPath(new URL('../../web/', import.meta.url));
const named = process.argv.slice(2).map((file) => path.resolve(file));
const files = named.length > 0 ? named : readdirSync(testsFolder)
  .filter((name) => name.endsWith('.test.mjs'))
  .sort()
  .map((name) => path.join(testsFolder, name));

const results = run({ files, concurrency: 1 });
results.on('test:fail', () => { process.exitCode = 1; });
results.compose(new spec()).pipe(process.stdout);
