// What a user does while the page's script is still on its way, the cases
// the Chromium and the Firefox tests run, each with the state the page
// must end in once its module runs, as if each step had been handled as it
// was made, and runEarlyCase(), which runs one in either browser.
import assert from 'node:assert/strict';

import { moduleReady, onPage, state } from './browser.mjs';
import * as tables from './tables.mjs';

// Each case: the steps, each a segment's button pressed with the mouse,
// text typed at the end of the value box, or a key; what is typed once the
// module runs; and then the segments lit and the box's text.
export const cases = [
  { name: 'presses, then typing', steps: ['a', 'b', { type: 'early text' }],
    lit: ['a', 'b'], value: 'early text' },
  { name: 'typing, then presses', steps: [{ type: 'early text' }, 'a', 'b'],
    lit: ['a', 'b'], value: '3' },
  { name: 'presses, typing, then more presses', steps: ['a', 'b', { type: 'early text' }, 'c', 'b'],
    lit: ['a', 'c'], value: '5' },
  // The box holds what the user typed, as the user saw it.
  { name: 'typing, a press, then more typing', steps: [{ type: 'early' }, 'g', { type: ' text' }],
    lit: ['g'], value: 'early text' },
  { name: 'presses, typing and the caret moved, then typing once it runs',
    steps: ['a', 'b', { type: 'early text' }, { key: 'Home' }], then: '> ',
    lit: ['a', 'b'], value: '> early text' },
];

export async function doSteps(page, steps) {
  for (const step of steps) {
    if (typeof step === 'string') {
      await page.click(`#${tables.rows.find((r) => r.segment === step).button}`);
    } else if (step.type) {
      await page.click('#Text1');
      await page.keyboard.press('End');
      await page.keyboard.type(step.type);
    } else {
      await page.keyboard.press(step.key);
    }
  }
}

// The buttons' aria-pressed and the elements' colours as written with the
// segments `lit`, as state() in browser.mjs reads them.
export function litState(lit) {
  const on = (r) => lit.includes(r.segment);
  return {
    pressed: tables.rows.map((r) => String(on(r))),
    written: tables.rows.map((r) => String(on(r) ? tables.LIT_VALUE : tables.UNLIT_VALUE)),
  };
}

// One case on a page of its own in `shared.browser` (as useBrowser() gives
// it), its script held back: the steps made before the module runs, then
// the script let through, `then` typed once the module has run, and the
// segments and the box checked; nothing on the console or the network.
export function runEarlyCase(shared, { steps, then, lit, value }) {
  return onPage(shared, async (page, release) => {
    await page.waitForSelector('#Command8', { visible: true });
    await doSteps(page, steps);
    assert.equal(await page.$eval('#Form1', (e) => e.hasAttribute('data-ready')), false);
    release();
    await moduleReady(page);
    if (then) {
      await page.keyboard.type(then);
    }
    const { focused, ...now } = await state(page);
    assert.deepEqual(now, { ...litState(lit), value });
  }, { hold: '/szegmens.js' });
}
