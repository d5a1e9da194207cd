// A smoke test in Debian's Firefox ESR, driven over WebDriver BiDi by
// puppeteer-core: the page starts with its first button focused and every
// element drawn unlit, Tab, Space, Enter and clicks press, and each
// element is drawn lit once pressed; presses and typing made while its
// script is held back end as they do in Chromium; nothing on the console,
// and, while the script is held, no dialog and no request to anywhere but
// the page's server.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';

import { newPage, within } from './lib/browser.mjs';
import * as early from './lib/early.mjs';
import { useFirefox } from './lib/firefox.mjs';
import { decodePng } from './lib/png.mjs';
import * as tables from './lib/tables.mjs';

const shared = useFirefox();

const hex = (rgb) => `#${rgb.map((c) => c.toString(16).padStart(2, '0')).join('')}`;

// The colour drawn in the middle of every element, and inside the form
// beside it (background), from a screenshot of the form.
async function drawn(page) {
  const form = await page.$('#Form1');
  const shot = decodePng(Buffer.from(await form.screenshot({ type: 'png' })));
  assert.equal(shot.width, tables.client.width);
  return tables.rows.map((row, i) => {
    if (i < tables.lines.length) {
      const l = tables.lines[i];
      return hex(shot.at((l.x1 + l.x2) / 2, (l.y1 + l.y2) / 2));
    }
    const p = tables.shape1;
    return hex(shot.at(p.left + (p.width - 1) / 2, p.top + (p.height - 1) / 2));
  });
}

describe('the page in Firefox', { timeout: 60000 }, () => {
  it('draws, focuses and presses as in Chromium', async () => {
    const problems = [];
    const page = await newPage(shared.browser, problems);
    try {
      await page.goto(shared.url);
      await page.waitForFunction(() => document.querySelector('#Form1[data-ready]') !== null,
        { timeout: 10000 });
      const now = () => page.evaluate(() => ({
        focused: document.activeElement.id,
        value: document.getElementById('Text1').value,
        pressed: [...document.querySelectorAll('#Form1 > button')].map((b) => b.getAttribute('aria-pressed')),
      }));
      assert.equal((await now()).focused, 'Command1');
      assert.deepEqual(await drawn(page), Array(8).fill(hex(tables.UNLIT)));

      await page.keyboard.press('Tab');
      await page.keyboard.press(' '); // b
      assert.deepEqual(await now(), { focused: 'Command2', value: '2', pressed: ['false', 'true', ...Array(6).fill('false')] });
      await page.keyboard.press('Tab');
      await page.keyboard.press('Enter'); // c
      assert.equal((await now()).value, '6');
      for (const row of tables.rows) {
        if (row.button !== 'Command2' && row.button !== 'Command3') {
          await page.click(`#${row.button}`);
        }
      }
      assert.equal((await now()).value, '255');
      await page.focus('#Text1');
      assert.deepEqual(await drawn(page), Array(8).fill(hex(tables.LIT)));
      await page.keyboard.down('Shift');
      await page.keyboard.press('Tab');
      await page.keyboard.up('Shift');
      assert.equal((await now()).focused, 'Command8');
      await page.keyboard.press(' ');
      assert.equal((await now()).value, '127');
    } finally {
      await within(5000, 'the page to close', page.close()).catch(() => {});
    }
    assert.deepEqual(problems, []);
  });

  for (const c of early.cases) {
    it(`keeps what was typed before the module had loaded: ${c.name}`, () => early.runEarlyCase(shared, c));
  }
});
