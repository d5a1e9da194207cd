// What the page's browser tests share: the page served on 127.0.0.1 by
// tools/serve's server, on a free port, Debian's Chromium driven over CDP
// by puppeteer-core (headless, its background networking off, a fresh
// profile), and a page opened, in that Chromium or in the Firefox of
// firefox.mjs, in a browser context of its own that records every console
// error, page error, dialog and request that leaves the page's own server,
// its script held back if the test asks. The server and the browser are
// the test's own, ended on every path.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import { after, before } from 'node:test';
import puppeteer from 'puppeteer-core';

import { within } from '../../../lib/within.mjs';

export { within };

const require = createRequire(import.meta.url);
const { serve } = require('../../../../tools/serve');

export const PAGE_DIR = required('SZEGMENS_PAGE_DIR');

function required(name) {
  if (!process.env[name]) {
    throw new Error(`${name} is not set: run me through ctest`);
  }
  return process.env[name];
}

// The system's browser: named by the build, or found on PATH.
export function browserPath(variable, name) {
  if (process.env[variable]) {
    return process.env[variable];
  }
  return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
}

// The closed network: Chromium calls no service of its own.
export const CHROMIUM_FLAGS = [
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--no-first-run',
  '--disable-features=Translate',
];

// Starts a browser by puppeteer's launch `options` within 20 s. A launch
// that comes through after the deadline is ended at once.
export async function launchWithin(name, options) {
  const launching = puppeteer.launch(options);
  try {
    return await within(20000, `${name} to start`, launching);
  } catch (error) {
    launching.then((late) => late.process()?.kill('SIGKILL'), () => {});
    throw error;
  }
}

// Closes a browser, and kills it if it does not close within `ms`.
export async function closeWithin(name, ms, browser) {
  const child = browser.process();
  await within(ms, `${name} to end`, browser.close()).catch(() => child?.kill('SIGKILL'));
}

// Debian's headless Chromium, started and ended within deadlines. No
// sandbox: Chromium will not start as root with one, nor where it can make
// none (in a chroot, with no setuid sandbox installed), and the tests open
// only the page and its test pages.
export function launchChromium() {
  return launchWithin('Chromium', {
    browser: 'chrome',
    executablePath: browserPath('CHROMIUM', 'chromium'),
    headless: true,
    args: [...CHROMIUM_FLAGS, '--no-sandbox'],
    timeout: 20000,
  });
}

export function closeChromium(browser) {
  return closeWithin('Chromium', 10000, browser);
}

// Records every console error and warning and every page error of a
// page into `problems`.
export function recordErrors(page, problems) {
  page.on('console', (message) => {
    if (message.type() === 'error' || message.type() === 'warn') {
      problems.push(`console ${message.type()}: ${message.text()}`);
    }
  });
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
}

// A new page of `browser` (Chromium or Firefox) whose errors go into
// `problems`.
export async function newPage(browser, problems) {
  const page = await browser.newPage();
  page.setDefaultTimeout(10000);
  recordErrors(page, problems);
  return page;
}

// Before the tests of a file: the server (the page at /, the test pages
// at /test/ when the build made them) and one browser, started by
// `launch` and ended by `close`; both ended after them, whatever
// happened. What it gives, { url, browser }, is what openPage() takes.
export function useBrowser(launch, close) {
  const shared = { url: null, browser: null };
  let server = null;
  before(async () => {
    const mounts = { '/': PAGE_DIR };
    if (process.env.SZEGMENS_TEST_PAGES_DIR) {
      mounts['/test/'] = process.env.SZEGMENS_TEST_PAGES_DIR;
    }
    server = await serve(mounts);
    shared.url = `http://127.0.0.1:${server.address().port}/`;
    shared.browser = await launch();
  });
  after(async () => {
    if (shared.browser) {
      await close(shared.browser);
    }
    if (server) {
      server.closeAllConnections();
      server.close();
    }
  });
  return shared;
}

// The same with one headless Chromium.
export function useChromium() {
  return useBrowser(launchChromium, closeChromium);
}

// A page of its own at `path`, in a new browser context of
// `shared.browser` (Chromium or Firefox) at device pixel ratio `scale`,
// with forced colours (a contrast theme, Chromium only) when
// `forcedColors` is 'active'. `problems` gets every console error, page
// error, dialog and request to anywhere but the server. With `hold` (the
// end of a URL, such as 'szegmens.js'), that file is not served until
// `release()` is called; `initScript` runs in the page before any of its
// own. Unless `ready` is false, it resolves once the module runs; else
// once the page has loaded (or, while a file is held, once it is there at
// all).
export async function openPage(shared, {
  path = '', scale = 1, forcedColors = 'none', hold = null, initScript = null, ready = hold === null,
} = {}) {
  const context = await shared.browser.createBrowserContext();
  const page = await context.newPage();
  page.setDefaultTimeout(10000);
  await page.setViewport({ width: 480, height: 420, deviceScaleFactor: scale });
  if (forcedColors !== 'none') {
    // puppeteer-core emulates no forced colours itself: CDP does, for as
    // long as this session lasts, which ends with the page.
    const cdp = await page.createCDPSession();
    await cdp.send('Emulation.setEmulatedMedia', { features: [{ name: 'forced-colors', value: forcedColors }] });
  }
  if (initScript) {
    await page.evaluateOnNewDocument(initScript);
  }
  const problems = [];
  let release = () => {};
  const held = new Promise((resolve) => { release = resolve; });
  await page.setRequestInterception(true);
  page.on('request', async (request) => {
    const url = request.url();
    // A data: URL is no request to anywhere, and cannot be held.
    if (url.startsWith('data:')) {
      return;
    }
    if (!url.startsWith(shared.url)) {
      problems.push(`request to ${url}`);
      await request.abort().catch(() => {});
      return;
    }
    if (hold !== null && url.endsWith(hold)) {
      await held;
    }
    await request.continue().catch(() => {});
  });
  recordErrors(page, problems);
  // The page opens no dialog: each one is a problem, dismissed so that it
  // does not block the page.
  page.on('dialog', (dialog) => {
    problems.push(`dialog: ${dialog.message()}`);
    dialog.dismiss().catch(() => {});
  });
  if (hold === null) {
    await page.goto(shared.url + path, { waitUntil: 'load' });
  } else {
    // A held deferred script holds DOMContentLoaded and the load too: the
    // page is there once its form is.
    page.goto(shared.url + path, { waitUntil: 'load', timeout: 0 }).catch(() => {});
    await page.waitForSelector('#Form1 + [role=alert]');
  }
  if (ready) {
    await moduleReady(page);
  }
  return { context, page, problems, release };
}

// Opens the page as openPage() does with `options`, runs
// `body(page, release)`, and checks that nothing went wrong on the console
// or the network on the way; the page's context is closed on every path.
export async function onPage(shared, body, options) {
  const { context, page, problems, release } = await openPage(shared, options);
  try {
    await body(page, release);
  } catch (error) {
    error.message += `\n(on the way: ${problems.join('; ') || 'nothing else'})`;
    throw error;
  } finally {
    release();
    await within(10000, 'the page\'s context to close', context.close());
  }
  assert.deepEqual(problems, []);
}

// The module has run its main(): Form1 has taken the page and marked
// itself ready, as it does whichever emscripten made the module.
export function moduleReady(page) {
  return page.waitForFunction(() => document.querySelector('#Form1[data-ready]') !== null,
    { timeout: 10000 });
}

// The text of the element `selector`.
export function textOf(page, selector) {
  return page.$eval(selector, (e) => e.textContent);
}

// Shift+Tab, as a user presses it.
export async function shiftTab(page) {
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
}

// The state a user can see and a test needs: each button's aria-pressed,
// each element's colour as written and as painted, the value box, the
// focused element.
export function state(page) {
  return page.evaluate(() => ({
    pressed: [...document.querySelectorAll('#Form1 > button')]
      .map((b) => b.getAttribute('aria-pressed')),
    written: [...document.querySelectorAll('#Form1 > div')]
      .map((e) => e.dataset.borderColor ?? e.dataset.fillColor),
    value: document.getElementById('Text1').value,
    focused: document.activeElement ? document.activeElement.id : null,
  }));
}
