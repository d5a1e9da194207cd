// The page as a user who downloads it gets it: the zip that `cpack` makes,
// unzipped into a folder of its own, and its index.html opened from disk
// (file://), with nothing serving it, in Chromium (playwright-core) and in
// Firefox ESR (puppeteer-core). In each, b and then c are pressed: the box
// says 2 and then 6, both elements are drawn lit, and nothing goes to the
// console.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, describe, it } from 'node:test';
import { chromium } from 'playwright-core';

import { CHROMIUM_FLAGS, browserPath, within } from './lib/browser.mjs';
import { closeFirefox, launchFirefox, newFirefoxPage } from './lib/firefox.mjs';
import * as tables from './lib/tables.mjs';

for (const name of ['SZEGMENS_BUILD_DIR', 'SZEGMENS_VERSION_TEXT']) {
  if (!process.env[name]) {
    throw new Error(`${name} is not set: run me through ctest`);
  }
}
const folder = `szegmens-${process.env.SZEGMENS_VERSION_TEXT}-web`;

let work = null;
let url = null;

before(() => {
  work = mkdtempSync(path.join(tmpdir(), 'szegmens-from-disk-'));
  execFileSync(process.env.CPACK || 'cpack',
    ['--config', path.join(process.env.SZEGMENS_BUILD_DIR, 'CPackConfig.cmake'), '-B', path.join(work, 'package')],
    { stdio: ['ignore', 'ignore', 'inherit'], timeout: 60000 });
  execFileSync('unzip', ['-q', path.join(work, 'package', `${folder}.zip`), '-d', path.join(work, 'unzipped')],
    { stdio: ['ignore', 'ignore', 'inherit'], timeout: 20000 });
  const page = path.join(work, 'unzipped', folder);
  assert.deepEqual(readdirSync(page).sort(), ['index.html', 'szegmens.js']);
  url = pathToFileURL(path.join(page, 'index.html')).href;
});

after(() => {
  if (work) {
    rmSync(work, { recursive: true, force: true });
  }
});

const css = (rgb) => `rgb(${rgb.join(', ')})`;

// What the page shows after each press of b and then c: the value box,
// and each element's colour as written and as drawn.
async function pressBThenC(evaluate, click) {
  const now = () => evaluate(() => ({
    value: document.getElementById('Text1').value,
    written: [...document.querySelectorAll('#Form1 > div')].map((e) => e.dataset.borderColor ?? e.dataset.fillColor),
    drawn: [...document.querySelectorAll('#Form1 > div')].map((e) => getComputedStyle(e).backgroundColor),
    alert: document.querySelector('[role=alert]').textContent,
  }));
  const expect = (lit) => ({
    written: tables.rows.map((_, i) => String(lit.includes(i) ? tables.LIT_VALUE : tables.UNLIT_VALUE)),
    drawn: tables.rows.map((_, i) => css(lit.includes(i) ? tables.LIT : tables.UNLIT)),
  });
  await click('#Command2');
  assert.deepEqual(await now(), { value: '2', ...expect([1]), alert: '' });
  await click('#Command3');
  assert.deepEqual(await now(), { value: '6', ...expect([1, 2]), alert: '' });
}

describe('the unzipped page opened from disk', { timeout: 60000 }, () => {
  it('works in Chromium', async () => {
    const browser = await within(20000, 'Chromium to start', chromium.launch({
      executablePath: browserPath('CHROMIUM', 'chromium'),
      args: CHROMIUM_FLAGS,
      timeout: 20000,
    }));
    const problems = [];
    try {
      const page = await browser.newPage();
      page.setDefaultTimeout(10000);
      page.on('console', (m) => {
        if (m.type() === 'error' || m.type() === 'warning') problems.push(`console ${m.type()}: ${m.text()}`);
      });
      page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
      page.on('request', (r) => {
        if (!r.url().startsWith('file:') && !r.url().startsWith('data:')) problems.push(`request to ${r.url()}`);
      });
      await page.goto(url);
      await page.waitForFunction(() => document.querySelector('#Form1[data-ready]') !== null);
      await pressBThenC((f) => page.evaluate(f), (selector) => page.click(selector));
    } finally {
      await within(10000, 'Chromium to end', browser.close()).catch(() => {});
    }
    assert.deepEqual(problems, []);
  });

  it('works in Firefox', async () => {
    const browser = await launchFirefox();
    const problems = [];
    try {
      const page = await newFirefoxPage(browser, problems);
      await page.goto(url);
      await page.waitForFunction(() => document.querySelector('#Form1[data-ready]') !== null, { timeout: 10000 });
      await pressBThenC((f) => page.evaluate(f), (selector) => page.click(selector));
    } finally {
      await closeFirefox(browser);
    }
    assert.deepEqual(problems, []);
  });
});
