// Debian's Firefox ESR, driven over WebDriver BiDi by puppeteer-core, as
// the Firefox tests start and end it. Every deadline here is well under
// ctest's, so that a hang fails the test file and still ends Firefox,
// never left behind when ctest kills node.
import { browserPath, closeWithin, launchWithin, useBrowser } from './browser.mjs';

export function launchFirefox() {
  return launchWithin('Firefox', {
    browser: 'firefox',
    protocol: 'webDriverBiDi',
    executablePath: browserPath('FIREFOX', 'firefox-esr'),
    headless: true,
    timeout: 15000,
    extraPrefsFirefox: { 'network.proxy.type': 0, 'browser.safebrowsing.malware.enabled': false },
  });
}

export function closeFirefox(browser) {
  return closeWithin('Firefox', 5000, browser);
}

// Before the tests of a file: the server and one Firefox, as useBrowser()
// gives them.
export function useFirefox() {
  return useBrowser(launchFirefox, closeFirefox);
}
