// The release's check of the page as a user gets it from its zip: the
// unpacked folder's index.html opened from disk (file://, no server) in
// Debian's Chromium and in Firefox ESR, the browsers a user has, one after
// the other, each as the from-disk test opens it (lib/fromdisk.mjs): b and
// then c pressed, the box says 2 and then 6 and both elements are lit,
// nothing reaches the console and nothing but the page's own files and
// data: URLs is asked for. Whatever files the folder holds beside
// index.html, the page must find them itself.
//   SZEGMENS_PAGE_DIR=FOLDER node from_disk.mjs
// CHROMIUM and FIREFOX name the browsers, when not chromium and
// firefox-esr on PATH. Exits 0 when the page works in both, 1 with the
// reasons otherwise.
import { existsSync } from 'node:fs';
import path from 'node:path';

import { PAGE_DIR } from './lib/browser.mjs';
import { BROWSERS, checkFromDisk } from './lib/fromdisk.mjs';

if (!existsSync(path.join(PAGE_DIR, 'index.html'))) {
  console.error(`from_disk: ${PAGE_DIR} holds no index.html`);
  process.exit(1);
}
let status = 0;
for (const name of BROWSERS) {
  try {
    const url = await checkFromDisk(name, PAGE_DIR);
    console.log(`from_disk: ${url} shows 2 and then 6, both elements lit, in ${name}`);
  } catch (error) {
    console.error(`from_disk: ${PAGE_DIR} in ${name}: ${error.message}`);
    status = 1;
  }
}
process.exit(status);
