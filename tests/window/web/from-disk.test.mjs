// The page as a user who downloads it gets it: the zip that `cpack` makes,
// unzipped into a folder of its own, and its index.html opened from disk
// (file://), with nothing serving it, in Chromium (playwright-core) and in
// Firefox ESR (puppeteer-core), as the release checks it (lib/fromdisk.mjs).
// In each, b and then c are pressed: the box says 2 and then 6, both
// elements are lit as written and as drawn, nothing goes to the console and
// nothing but file: and data: URLs is asked for.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import { BROWSERS, checkFromDisk } from './lib/fromdisk.mjs';

for (const name of ['SZEGMENS_BUILD_DIR', 'SZEGMENS_VERSION_TEXT']) {
  if (!process.env[name]) {
    throw new Error(`${name} is not set: run me through ctest`);
  }
}
const folder = `szegmens-${process.env.SZEGMENS_VERSION_TEXT}-web`;

let work = null;
let page = null;

before(() => {
  work = mkdtempSync(path.join(tmpdir(), 'szegmens-from-disk-'));
  execFileSync(process.env.CPACK || 'cpack',
    ['--config', path.join(process.env.SZEGMENS_BUILD_DIR, 'CPackConfig.cmake'), '-B', path.join(work, 'package')],
    { stdio: ['ignore', 'ignore', 'inherit'], timeout: 60000 });
  execFileSync('unzip', ['-q', path.join(work, 'package', `${folder}.zip`), '-d', path.join(work, 'unzipped')],
    { stdio: ['ignore', 'ignore', 'inherit'], timeout: 20000 });
  page = path.join(work, 'unzipped', folder);
  assert.deepEqual(readdirSync(page).sort(), ['LICENSE', 'README.txt', 'index.html', 'szegmens.js']);
});

after(() => {
  if (work) {
    rmSync(work, { recursive: true, force: true });
  }
});

describe('the unzipped page opened from disk', { timeout: 60000 }, () => {
  for (const name of BROWSERS) {
    it(`works in ${name}`, () => checkFromDisk(name, page));
  }
});
