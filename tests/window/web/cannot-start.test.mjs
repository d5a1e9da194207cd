// A page whose module cannot start: its script missing, refused by the
// policy, failing as it runs or rejecting a promise that nothing catches, a
// browser without WebAssembly, a module that is no WebAssembly, and one
// that aborts at start; each on a test page made as the page is. In every
// case the alert region says in one line why it could not start, every
// control is disabled, a press kept from before is dropped, nothing a user
// does changes anything, and axe-core finds no violation. And a module that
// stops once it has started does the same.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';

import { audit } from './lib/axe.mjs';
import { openPage, state, textOf, useChromium } from './lib/browser.mjs';
import * as tables from './lib/tables.mjs';

const shared = useChromium();

const UNLIT = String(tables.UNLIT_VALUE);
const CANNOT = 'szegmens could not start: ';

// Each case: the page, the file held back until a press has been made (none
// where no request is made), a script run before the page's own, the
// presses the page keeps from then (none where it knows already that it
// cannot start), and what the alert region says.
const cases = [
  {
    name: 'its script is not there',
    path: 'test/missing-script.html',
    hold: '/test/missing.js',
    kept: ['Command1'],
    alert: `${CANNOT}its script /test/missing.js could not be loaded`,
  },
  {
    name: 'its script is on another host, which the policy refuses',
    path: 'test/blocked-script.html',
    alert: `${CANNOT}its script https://szegmens.example/szegmens.js could not be loaded`,
  },
  {
    name: 'its script fails as it runs',
    path: 'test/throws.html',
    hold: '/test/throws.js',
    kept: ['Command1'],
    alert: /^szegmens could not start: its script throws\.js failed \((Uncaught )?Error: a test script that fails as it runs\)$/,
  },
  {
    name: 'its script rejects a promise that nothing catches',
    path: 'test/rejects.html',
    hold: '/test/rejects.js',
    kept: ['Command1'],
    alert: `${CANNOT}an error (Error: a test script whose promise nothing catches)`,
  },
  {
    name: 'the browser has no WebAssembly',
    hold: '/szegmens.js',
    initScript: () => { delete window.WebAssembly; },
    kept: [],
    alert: `${CANNOT}this browser does not run WebAssembly`,
  },
  {
    name: 'its embedded module is no WebAssembly',
    path: 'test/corrupt.html',
    hold: '/test/szegmens-corrupt.js',
    kept: ['Command1'],
    alert: /^szegmens could not start: its module aborted \(CompileError: WebAssembly\.instantiate\(\): .*magic word.*\)$/,
  },
  {
    name: 'its module aborts at start',
    path: 'test/aborts.html',
    hold: '/test/szegmens_aborts.js',
    kept: ['Command1'],
    alert: `${CANNOT}its module aborted`,
  },
];

// A mouse press in the middle of the element `id`, as a user makes it.
async function press(page, id) {
  const box = await (await page.$(`#${id}`)).boundingBox();
  await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
}

const alertShown = (page) =>
  page.waitForFunction(() => document.querySelector('[role=alert]').textContent !== '', { timeout: 10000 });

// The page as a failure leaves it: every control disabled, nothing lit,
// the value box empty and no press kept.
async function checkStopped(page, value) {
  const controls = await page.$$eval('#Form1 > button, #Form1 > input', (all) => all.map((e) => [e.id, e.disabled]));
  assert.equal(controls.length, 9);
  for (const [id, disabled] of controls) {
    assert.equal(disabled, true, `${id} is still enabled`);
  }
  const now = await state(page);
  assert.deepEqual(now.pressed, Array(8).fill('false'));
  assert.deepEqual(now.written, Array(8).fill(UNLIT));
  assert.equal(now.value, value);
  assert.deepEqual(await page.evaluate(() => Module.early), []);
}

describe('a page whose module cannot start', { timeout: 90000 }, () => {
  for (const { name, path, hold, initScript, kept, alert } of cases) {
    it(`says so when ${name}, and disables itself for good`, async () => {
      const { context, page, problems, release } = await openPage(shared,
        { path, hold: hold ?? null, initScript, ready: false });
      try {
        if (hold) {
          // A press while the module is on its way: kept, unless the page
          // already knows it cannot start.
          await press(page, 'Command1');
          assert.deepEqual(await page.evaluate(() => Module.early), kept);
          release();
        }
        await alertShown(page);
        const shown = await textOf(page, '[role=alert]');
        if (typeof alert === 'string') {
          assert.equal(shown, alert);
        } else {
          assert.match(shown, alert);
        }
        assert.ok(problems.includes(`console error: ${shown}`), problems.join('; '));
        await checkStopped(page, '');
        assert.equal(await page.$eval('#Form1', (e) => e.hasAttribute('data-ready')), false);

        // Nothing a user does changes anything, now or later: a press of
        // every button with the mouse, typing into the value box, and
        // Space on whatever has the focus.
        for (const row of tables.rows) {
          await press(page, row.button);
        }
        await press(page, 'Text1');
        await page.keyboard.type('typed');
        await page.keyboard.press('Tab');
        await page.keyboard.press('Space');
        // Its load is over: no script of it is left to run.
        await page.waitForFunction(() => document.readyState === 'complete');
        await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
        await checkStopped(page, '');
        assert.equal(await textOf(page, '[role=alert]'), shown);
        await audit(page, 'with the alert showing');
      } finally {
        release();
        await context.close();
      }
    });
  }

  it('says so when the module stops once it has started, and disables itself', async () => {
    const { context, page, problems } = await openPage(shared);
    try {
      await press(page, 'Command2');
      assert.equal((await state(page)).value, '2');
      // emscripten's abort(), which every abort of the module ends in.
      await page.evaluate(() => { setTimeout(() => abort('a test abort')); });
      await alertShown(page);
      const shown = await textOf(page, '[role=alert]');
      assert.equal(shown, 'szegmens stopped: its module aborted (a test abort)');
      assert.equal(problems[0], `console error: ${shown}`);
      await press(page, 'Command3');
      const now = await state(page);
      assert.equal(now.value, '2');
      assert.deepEqual(now.pressed, ['false', 'true', ...Array(6).fill('false')]);
      assert.deepEqual(await page.$$eval('#Form1 > button, #Form1 > input', (all) => all.filter((e) => !e.disabled).map((e) => e.id)), []);
    } finally {
      await context.close();
    }
  });
});
