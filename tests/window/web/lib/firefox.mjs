// Debian's Firefox ESR, driven over WebDriver BiDi by puppeteer-core, as
// the Firefox tests start and end it. Every deadline here is well under
// ctest's, so that a hang fails the test file and still ends Firefox,
// never left behind when ctest kills node.
import puppeteer from 'puppeteer-core';

import { browserPath, within } from './browser.mjs';

export async function launchFirefox() {
  const launching = puppeteer.launch({
    browser: 'firefox',
    protocol: 'webDriverBiDi',
    executablePath: browserPath('FIREFOX', 'firefox-esr'),
    headless: true,
    timeout: 15000,
    extraPrefsFirefox: { 'network.proxy.type': 0, 'browser.safebrowsing.malware.enabled': false },
  });
  try {
    return await within(20000, 'Firefox to start', launching);
  } catch (error) {
    // A launch that comes through after all is ended at once.
    launching.then((late) => late.process()?.kill('SIGKILL'), () => {});
    throw error;
  }
}

export async function closeFirefox(browser) {
  const firefox = browser.process();
  await within(5000, 'Firefox to end', browser.close()).catch(() => firefox?.kill('SIGKILL'));
}
