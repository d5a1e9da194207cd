// The page as a user gets it from its zip: unpacked and opened from disk
// (file://, no server) in Debian's Firefox ESR, driven over WebDriver BiDi
// by puppeteer-core. A click on b shows 2, then a click on c shows 6, and
// nothing reaches the console. Whatever files the folder holds beside
// index.html, the page must find them itself.
//   SZEGMENS_PAGE_DIR=FOLDER node from_disk.mjs
// Exits 0 when the page works, 1 with the reason otherwise.
import { pathToFileURL } from 'node:url';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

import { PAGE_DIR, browserPath, within } from './lib/browser.mjs';

const url = pathToFileURL(path.resolve(PAGE_DIR, 'index.html')).href;
let browser = null;
let firefox = null;
const problems = [];

async function check() {
  const launching = puppeteer.launch({
    browser: 'firefox',
    protocol: 'webDriverBiDi',
    executablePath: browserPath('FIREFOX', 'firefox-esr'),
    headless: true,
    timeout: 15000,
    extraPrefsFirefox: { 'network.proxy.type': 0, 'browser.safebrowsing.malware.enabled': false },
  });
  try {
    browser = await within(20000, 'Firefox to start', launching);
  } catch (error) {
    launching.then((late) => late.process()?.kill('SIGKILL'), () => {});
    throw error;
  }
  firefox = browser.process();
  const page = await browser.newPage();
  page.setDefaultTimeout(10000);
  page.on('console', (m) => {
    if (m.type() === 'error' || m.type() === 'warn') problems.push(`console ${m.type()}: ${m.text()}`);
  });
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  await page.goto(url);
  await page.waitForFunction(() => typeof Module === 'object' && Module.calledRun === true,
    { timeout: 10000 }).catch(() => {
    throw new Error(`the page's module did not start${problems.length ? `: ${problems.join('; ')}` : ''}`);
  });
  const value = () => page.evaluate(() => document.getElementById('Text1').value);
  for (const [button, expected] of [['Command2', '2'], ['Command3', '6']]) {
    await page.click(`#${button}`);
    const shown = await value();
    if (shown !== expected) {
      throw new Error(`after a click on ${button} the value box shows "${shown}", not "${expected}"`);
    }
  }
  if (problems.length) {
    throw new Error(problems.join('; '));
  }
}

let status = 0;
try {
  await within(45000, 'the page opened from disk', check());
  console.log(`from_disk: ${url} shows 2 and then 6 in Firefox`);
} catch (error) {
  console.error(`from_disk: ${url}: ${error.message}`);
  status = 1;
} finally {
  if (browser) {
    await within(5000, 'Firefox to end', browser.close()).catch(() => firefox?.kill('SIGKILL'));
  }
}
process.exit(status);
