// The page as a user who downloads it gets it: a folder's index.html
// opened from disk (file://), with nothing serving it, in Debian's
// Chromium or Firefox ESR, both driven by puppeteer-core (Chromium over
// CDP, Firefox over WebDriver BiDi), where b and then c are pressed. What
// the page shows after each press, every console error and warning, page
// error and request for anything but a file: or data: URL are read;
// checkFromDisk() holds them against what the page must show: the box
// says 2 and then 6, and b's and then c's element is lit, as written and
// as drawn. Both the from-disk test and the release's check (from_disk.mjs)
// run it.
//
// Every step has a deadline, and so has the whole, well under ctest's
// and the release's, and the browser is ended on every path: closed,
// and killed if it does not close in time.
import assert from 'node:assert/strict';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

import { closeChromium, launchChromium, newPage, within } from './browser.mjs';
import { closeFirefox, launchFirefox } from './firefox.mjs';
import * as tables from './tables.mjs';

export const BROWSERS = ['Chromium', 'Firefox'];

// How each browser is started and ended.
const drivers = {
  Chromium: { launch: launchChromium, close: closeChromium },
  Firefox: { launch: launchFirefox, close: closeFirefox },
};

const css = (rgb) => `rgb(${rgb.join(', ')})`;

// What the page shows once b and then c are pressed: after each press,
// the value box, each element's colour as written and as drawn, and the
// alert (empty).
export function expected() {
  const state = (value, lit) => ({
    value,
    written: tables.rows.map((_, i) => String(lit.includes(i) ? tables.LIT_VALUE : tables.UNLIT_VALUE)),
    drawn: tables.rows.map((_, i) => css(lit.includes(i) ? tables.LIT : tables.UNLIT)),
    alert: '',
  });
  return [state('2', [1]), state('6', [1, 2])];
}

// Opens FOLDER/index.html from disk in `name` (one of BROWSERS), waits for
// the page to be ready, presses b and then c, and returns the page's URL,
// what it showed after each press (`shown`) and the problems seen.
// Throws when the browser does not start, the page does not become ready
// or a step runs out of time.
export async function openFromDisk(name, folder) {
  const driver = drivers[name];
  if (!driver) {
    throw new Error(`no browser ${name}: one of ${BROWSERS.join(', ')}`);
  }
  const url = pathToFileURL(path.resolve(folder, 'index.html')).href;
  const problems = [];
  const browser = await driver.launch();
  try {
    return await within(30000, `the page from disk in ${name}`, (async () => {
      const page = await newPage(browser, problems);
      page.on('request', (r) => {
        if (!r.url().startsWith('file:') && !r.url().startsWith('data:')) problems.push(`request to ${r.url()}`);
      });
      await page.goto(url);
      await page.waitForFunction(() => document.querySelector('#Form1[data-ready]') !== null, { timeout: 10000 }).catch(async () => {
        const alert = await page.evaluate(() => document.querySelector('[role=alert]')?.textContent ?? null)
          .catch(() => null);
        throw new Error(`the page did not become ready in ${name}`
          + (alert ? `; its alert says: ${alert}` : '')
          + (problems.length ? `; ${problems.join('; ')}` : ''));
      });
      const now = () => page.evaluate(() => ({
        value: document.getElementById('Text1').value,
        written: [...document.querySelectorAll('#Form1 > div')]
          .map((e) => e.dataset.borderColor ?? e.dataset.fillColor),
        drawn: [...document.querySelectorAll('#Form1 > div')].map((e) => getComputedStyle(e).backgroundColor),
        alert: document.querySelector('[role=alert]').textContent,
      }));
      const shown = [];
      for (const button of ['#Command2', '#Command3']) {
        await page.click(button);
        shown.push(await now());
      }
      return { url, shown, problems };
    })());
  } finally {
    await driver.close(browser);
  }
}

// Opens the page as openFromDisk() does, and fails (with an AssertionError
// that shows what differs) unless it showed what expected() says and nothing
// went wrong. Returns the page's URL.
export async function checkFromDisk(name, folder) {
  const { url, shown, problems } = await openFromDisk(name, folder);
  assert.deepEqual({ shown, problems }, { shown: expected(), problems: [] });
  return url;
}
