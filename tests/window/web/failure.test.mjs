// A failed control operation on the page: with an element taken out of the
// page before a press, and on a test page whose value box refuses every
// write. Its description shows in the alert region and on the console,
// every control is disabled, and nothing else happens: the page stays.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';

import { moduleReady, openPage, state, textOf, useChromium } from './lib/browser.mjs';
import * as tables from './lib/tables.mjs';

const shared = useChromium();

const UNLIT = String(tables.UNLIT_VALUE);
const LIT = String(tables.LIT_VALUE);

// Each case: the page, what is done to it before the press, the button
// pressed, the description, and the colours written and the value box's
// text by then (null where the element is gone).
const cases = [
  {
    name: 'a segment taken out of the page',
    spoil: () => document.getElementById('Line3').remove(),
    press: 'Command3',
    description: 'reading BorderColor of Line3 failed',
    written: [UNLIT, UNLIT, null, UNLIT, UNLIT, UNLIT, UNLIT, UNLIT],
    value: '0',
  },
  {
    name: 'the point taken out of the page',
    spoil: () => document.getElementById('Shape1').remove(),
    press: 'Command8',
    description: 'reading FillColor of Shape1 failed',
    written: [UNLIT, UNLIT, UNLIT, UNLIT, UNLIT, UNLIT, UNLIT, null],
    value: '0',
  },
  {
    name: 'a colour that is no number',
    spoil: () => { document.getElementById('Line5').dataset.borderColor = 'green'; },
    press: 'Command5',
    description: 'reading BorderColor of Line5 failed',
    written: [UNLIT, UNLIT, UNLIT, UNLIT, 'green', UNLIT, UNLIT, UNLIT],
    value: '0',
  },
  {
    // The element is lit by then; the value box is where it fails.
    name: 'the value box taken out of the page',
    spoil: () => document.getElementById('Text1').remove(),
    press: 'Command1',
    description: 'writing Text of Text1 failed',
    written: [LIT, UNLIT, UNLIT, UNLIT, UNLIT, UNLIT, UNLIT, UNLIT],
    value: null,
  },
  {
    name: 'a value box that refuses every write',
    path: 'test/failing-text.html',
    press: 'Command2',
    description: 'writing Text of Text1 failed',
    written: [UNLIT, LIT, UNLIT, UNLIT, UNLIT, UNLIT, UNLIT, UNLIT],
    value: '',
  },
];

describe('a failed control operation', { timeout: 60000 }, () => {
  for (const { name, path, spoil, press, description, written, value } of cases) {
    it(`shows "${description}" with ${name}, and disables every control`, async () => {
      const { context, page, problems } = await openPage(shared, { path });
      try {
        if (spoil) {
          // One ordinary press and back first: the page works until then.
          await page.click('#Command7');
          await page.click('#Command7');
          await page.evaluate(spoil);
        }
        assert.equal(await textOf(page, '[role=alert]'), '');
        await page.click(`#${press}`);
        await page.waitForFunction(() => document.querySelector('[role=alert]').textContent !== '');
        assert.equal(await textOf(page, '[role=alert]'), description);
        assert.deepEqual(problems, [`console error: szegmens: fatal error: ${description}`]);
        const controls = await page.$$eval('#Form1 > button, #Form1 > input',
          (all) => all.map((e) => [e.id, e.disabled]));
        assert.ok(controls.length >= 8);
        for (const [id, disabled] of controls) {
          assert.equal(disabled, true, `${id} is still enabled`);
        }
        // Nothing else happened, and nothing more does: the page stays as
        // the failure left it, whatever is pressed with the mouse or Space.
        assert.equal(await page.title(), tables.TITLE);
        const left = () => page.evaluate(() => ({
          written: ['Line1', 'Line2', 'Line3', 'Line4', 'Line5', 'Line6', 'Line7', 'Shape1'].map((id) => {
            const e = document.getElementById(id);
            return e ? e.dataset.borderColor ?? e.dataset.fillColor : null;
          }),
          value: document.getElementById('Text1')?.value ?? null,
        }));
        assert.deepEqual(await left(), { written, value });
        for (const row of tables.rows) {
          await page.click(`#${row.button}`);
        }
        await page.keyboard.press('Space');
        assert.deepEqual(await left(), { written, value });
        assert.equal(problems.length, 1);
      } finally {
        await context.close();
      }
    });
  }

  it('makes none of the presses kept from before the module had loaded after one fails', async () => {
    const { context, page, problems, release } = await openPage(shared, { hold: '/szegmens.js' });
    try {
      await page.waitForSelector('#Command8', { visible: true });
      await page.evaluate(() => document.getElementById('Line3').remove());
      await page.click('#Command1'); // a: lit
      await page.click('#Command3'); // c: fails
      await page.click('#Command2'); // b: never made
      release();
      await moduleReady(page);
      await page.waitForFunction(() => document.querySelector('[role=alert]').textContent !== '');
      assert.equal(await textOf(page, '[role=alert]'), 'reading BorderColor of Line3 failed');
      const now = await state(page);
      assert.equal(now.value, '1');
      assert.deepEqual(now.pressed.slice(0, 2), ['true', 'false']);
      assert.deepEqual(problems, ['console error: szegmens: fatal error: reading BorderColor of Line3 failed']);
    } finally {
      await context.close();
    }
  });

  it('leaves the alert region empty and every control enabled while nothing fails', async () => {
    const { context, page, problems } = await openPage(shared);
    try {
      for (const row of tables.rows) {
        await page.click(`#${row.button}`);
      }
      assert.equal(await textOf(page, '[role=alert]'), '');
      assert.deepEqual(await page.$$eval('#Form1 > button, #Form1 > input', (all) => all.filter((e) => e.disabled).map((e) => e.id)), []);
      assert.equal((await state(page)).value, '255');
    } finally {
      await context.close();
    }
    assert.deepEqual(problems, []);
  });
});
