// What the page's browser tests share: the page served on 127.0.0.1 by
// tools/serve's server, Debian's Chromium driven by playwright-core, and a
// page opened in a context of its own that records every console error,
// page error, dialog and request that leaves the page's own server.
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import { after, before } from 'node:test';
import { chromium } from 'playwright-core';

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

// Waits for `promise`, failing after `ms` with `what`.
export function within(ms, what, promise) {
  let timer;
  const late = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`timed out after ${ms} ms: ${what}`)), ms);
  });
  return Promise.race([promise, late]).finally(() => clearTimeout(timer));
}

// Debian's headless Chromium, started and ended within deadlines.
export function launchChromium() {
  return within(20000, 'Chromium to start', chromium.launch({
    executablePath: browserPath('CHROMIUM', 'chromium'),
    args: CHROMIUM_FLAGS,
    timeout: 20000,
  }));
}

export function closeChromium(browser) {
  return within(10000, 'Chromium to end', browser.close()).catch(() => {});
}

// Records every console error and warning and every page error of a
// Chromium page into `problems`.
export function recordErrors(page, problems) {
  page.on('console', (message) => {
    if (message.type() === 'error' || message.type() === 'warning') {
      problems.push(`console ${message.type()}: ${message.text()}`);
    }
  });
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
}

// Before the tests of a file: the server (the page at /, the test pages
// at /test/ when the build made them) and one headless Chromium; both
// ended after them, whatever happened.
export function useChromium() {
  const shared = { url: null, browser: null };
  let server = null;
  before(async () => {
    const mounts = { '/': PAGE_DIR };
    if (process.env.SZEGMENS_TEST_PAGES_DIR) {
      mounts['/test/'] = process.env.SZEGMENS_TEST_PAGES_DIR;
    }
    server = await serve(mounts);
    shared.url = `http://127.0.0.1:${server.address().port}/`;
    shared.browser = await launchChromium();
  });
  after(async () => {
    if (shared.browser) {
      await closeChromium(shared.browser);
    }
    if (server) {
      server.closeAllConnections();
      server.close();
    }
  });
  return shared;
}

// A page of its own at `path`, in a new context at device pixel ratio
// `scale`, with forced colours (a contrast theme) when `forcedColors` is
// 'active'. `problems` gets every console error, page error, dialog and
// request to anywhere but the server. With `hold` (the end of a URL, such
// as 'szegmens.js'), that file is not served until `release()` is called;
// `initScript` runs in the page before any of its own. Unless `ready` is
// false, it resolves once the module runs; else once the page has loaded
// (or, while a file is held, once it is there at all).
export async function openPage(shared, {
  path = '', scale = 1, forcedColors = 'none', hold = null, initScript = null, ready = hold === null,
} = {}) {
  const context = await shared.browser.newContext({
    deviceScaleFactor: scale,
    forcedColors,
    viewport: { width: 480, height: 420 },
  });
  if (initScript) {
    await context.addInitScript(initScript);
  }
  const problems = [];
  let release = () => {};
  const held = new Promise((resolve) => { release = resolve; });
  await context.route('**/*', async (route) => {
    const url = route.request().url();
    if (!url.startsWith(shared.url)) {
      problems.push(`request to ${url}`);
      await route.abort();
      return;
    }
    if (hold !== null && url.endsWith(hold)) {
      await held;
    }
    await route.continue();
  });
  const page = await context.newPage();
  page.setDefaultTimeout(10000);
  recordErrors(page, problems);
  // Playwright dismisses dialogs by itself: the page opens none, so each
  // one is a problem.
  page.on('dialog', (dialog) => {
    problems.push(`dialog: ${dialog.message()}`);
    dialog.dismiss().catch(() => {});
  });
  // A held deferred script holds DOMContentLoaded too.
  await page.goto(shared.url + path, { waitUntil: hold === null ? 'load' : 'commit' });
  if (hold !== null) {
    await page.waitForSelector('#Form1 + [role=alert]', { state: 'attached' });
  }
  if (ready) {
    await moduleReady(page);
  }
  return { context, page, problems, release };
}

// The module has run its main(): Form1 has taken the page.
export function moduleReady(page) {
  return page.waitForFunction(() => typeof Module === 'object' && Module.calledRun === true,
    null, { timeout: 10000 });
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
