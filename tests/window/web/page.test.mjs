// The page in headless Chromium: what it shows at start; its two files, its
// policy and what it keeps (no storage); the places of its parts, read
// against the layout table itself, and the label's fitted font; Tab order,
// Space and Enter, typed text, the value after every press on a table of
// patterns, the colour read back exactly; and the presses made and text
// typed before the module has loaded.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { readdirSync } from 'node:fs';
import { describe, it } from 'node:test';

import { PAGE_DIR, moduleReady, onPage, openPage, shiftTab, state, textOf, useChromium } from './lib/browser.mjs';
import * as early from './lib/early.mjs';
import * as tables from './lib/tables.mjs';

const shared = useChromium();

const UNLIT = String(tables.UNLIT_VALUE);
const LIT = String(tables.LIT_VALUE);

describe('the page', { timeout: 60000 }, () => {
  it('starts with every element unlit, the value box empty, Command1 focused', () =>
    onPage(shared, async (page) => {
      assert.equal(await page.title(), tables.TITLE);
      assert.equal(await page.$eval('html', (e) => e.getAttribute('lang')), 'hu');
      const headings = await page.$$eval('h1, h2, h3, h4, h5, h6', (h) => h.map((e) => e.textContent));
      assert.deepEqual(headings, [tables.TITLE]);
      assert.equal(await page.$eval('main h1 + #Form1', (e) => e.tagName), 'DIV');
      assert.deepEqual(await state(page), {
        pressed: Array(8).fill('false'),
        written: Array(8).fill(UNLIT),
        value: '',
        focused: 'Command1',
      });
      const captions = await page.$$eval('#Form1 > button', (b) => b.map((e) => [e.id, e.textContent]));
      assert.deepEqual(captions, tables.rows.map((r) => [r.button, r.caption]));
      assert.equal(await textOf(page, '#Label1'), tables.LABEL);
      assert.equal(await page.$eval('#Text1', (e) => e.labels[0].id), 'Label1');
    }));

  it('is two files that keep nothing, under a policy that allows only its own', async () => {
    assert.deepEqual(readdirSync(PAGE_DIR).sort(), ['index.html', 'szegmens.js']);
    const { context, page, problems } = await openPage(shared);
    try {
      const { policy, style, scripts } = await page.evaluate(() => ({
        policy: document.querySelector('meta[http-equiv="Content-Security-Policy"]').content,
        style: document.querySelector('style').textContent,
        scripts: [...document.scripts].map((s) => (s.src ? s.src : s.textContent)),
      }));
      const digest = (text) => createHash('sha256').update(text, 'utf8').digest('base64');
      assert.equal(scripts.length, 2);
      assert.equal(scripts[1], `${shared.url}szegmens.js`);
      assert.equal(policy, "default-src 'none'; " +
        `script-src 'self' 'wasm-unsafe-eval' 'sha256-${digest(scripts[0])}'; ` +
        `img-src data:; style-src 'sha256-${digest(style)}'; base-uri 'none'; form-action 'none'`);
      // In force: a script written into the page does not run.
      const ran = await page.evaluate(() => {
        const script = document.createElement('script');
        script.textContent = 'window.ranInline = true;';
        document.head.append(script);
        return window.ranInline === true;
      });
      assert.equal(ran, false);
      // Nor does it fetch anything, its own files neither: the module
      // comes in its script.
      const fetched = await page.evaluate(() =>
        fetch('szegmens.js').then(() => 'fetched', () => 'refused'));
      assert.equal(fetched, 'refused');
      assert.ok(problems.length >= 2 && problems.every((p) => /Content Security Policy/.test(p)),
        problems.join('; '));
      // Neither stopped the page.
      assert.equal(await textOf(page, '[role=alert]'), '');
      problems.length = 0;
      for (const row of tables.rows) {
        await page.click(`#${row.button}`);
      }
      const kept = await page.evaluate(() => ({
        cookie: document.cookie,
        local: localStorage.length,
        session: sessionStorage.length,
      }));
      assert.deepEqual(kept, { cookie: '', local: 0, session: 0 });
      const cookies = await context.cookies();
      assert.deepEqual(cookies, []);
    } finally {
      await context.close();
    }
    assert.deepEqual(problems, []);
  });

  it('places every part at the pixels of the layout table', () =>
    onPage(shared, async (page) => {
      const boxes = await page.evaluate(() => {
        const form = document.getElementById('Form1').getBoundingClientRect();
        const of = (id) => {
          const r = document.getElementById(id).getBoundingClientRect();
          return { left: r.left - form.left, top: r.top - form.top, width: r.width, height: r.height };
        };
        const ids = [...document.querySelectorAll('#Form1 > [id]')].map((e) => e.id);
        return { form: { width: form.width, height: form.height }, parts: Object.fromEntries(ids.map((id) => [id, of(id)])) };
      });
      assert.deepEqual(boxes.form, { width: tables.client.width, height: tables.client.height });
      tables.rows.forEach((row, i) => assert.deepEqual(boxes.parts[row.button], tables.buttons[i], row.button));
      assert.deepEqual(boxes.parts.Text1, tables.text1);
      assert.deepEqual(boxes.parts.Label1, tables.label1);
      assert.deepEqual(boxes.parts.Shape1, tables.shape1);
      tables.bands.forEach((band, i) => {
        assert.deepEqual(boxes.parts[tables.rows[i].element], band, tables.rows[i].element);
      });
    }));

  it('fits the label into its box, as large as it can', () =>
    onPage(shared, async (page) => {
      const fit = await page.evaluate(() => {
        const range = document.createRange();
        range.selectNodeContents(document.getElementById('Label1'));
        const width = () => range.getBoundingClientRect().width;
        const form = document.getElementById('Form1');
        const size = parseFloat(getComputedStyle(form).fontSize);
        const fitted = width();
        form.style.fontSize = `${size + 1 / 3}px`; // a quarter point larger
        const larger = width();
        form.style.fontSize = '';
        return { size, fitted, larger };
      });
      // The dialog's 8 points, in CSS pixels as the browser measures them.
      const dialog = tables.DIALOG_POINTS * 96 / 72;
      assert.ok(fit.fitted <= tables.label1.width, `the label is ${fit.fitted} px wide`);
      assert.ok(fit.size >= dialog - 0.01 || fit.larger > tables.label1.width,
        `${fit.size} px is smaller than it needs`);
      assert.ok(fit.size <= dialog + 0.01, `the font is ${fit.size} px`);
    }));

  it('walks Command1 … Command8, then Text1, with Tab, and back with Shift+Tab', () =>
    onPage(shared, async (page) => {
      const order = [...tables.rows.map((r) => r.button), 'Text1'];
      for (const id of order.slice(1)) {
        await page.keyboard.press('Tab');
        assert.equal((await state(page)).focused, id);
      }
      for (const id of order.slice(0, -1).reverse()) {
        await shiftTab(page);
        assert.equal((await state(page)).focused, id);
      }
    }));

  for (const key of ['Space', 'Enter']) {
    it(`presses the focused button with ${key}, lit and unlit in turn`, () =>
      onPage(shared, async (page) => {
        await page.keyboard.press('Tab'); // b
        await page.keyboard.press(key);
        let now = await state(page);
        assert.deepEqual(now.pressed, ['false', 'true', ...Array(6).fill('false')]);
        assert.deepEqual(now.written, [UNLIT, LIT, ...Array(6).fill(UNLIT)]);
        assert.equal(now.value, '2');
        assert.equal(now.focused, 'Command2');
        await page.keyboard.press(key);
        now = await state(page);
        assert.deepEqual(now.pressed, Array(8).fill('false'));
        assert.deepEqual(now.written, Array(8).fill(UNLIT));
        assert.equal(now.value, '0');
      }));
  }

  it('keeps typed text until the next press replaces it', () =>
    onPage(shared, async (page) => {
      await page.click('#Text1');
      await page.keyboard.type('hello 42');
      assert.equal((await state(page)).value, 'hello 42');
      await page.click('#Command7');
      assert.equal((await state(page)).value, '64');
      // All of it selected and typed over.
      await page.$eval('#Text1', (e) => e.select());
      await page.keyboard.type('x');
      assert.equal((await state(page)).value, 'x');
      await page.click('#Command7');
      assert.equal((await state(page)).value, '0');
    }));

  // Each pattern: the buttons pressed in this order (a button twice is
  // back off), and the value after each press.
  const patterns = [
    { name: 'zero', press: ['a', 'b', 'c', 'd', 'e', 'f'], values: [1, 3, 7, 15, 31, 63] },
    { name: 'one', press: ['b', 'c'], values: [2, 6] },
    { name: 'all eight', press: ['tp', 'g', 'f', 'e', 'd', 'c', 'b', 'a'], values: [128, 192, 224, 240, 248, 252, 254, 255] },
    { name: 'toggled back', press: ['g', 'tp', 'g', 'tp'], values: [64, 192, 128, 0] },
    { name: 'seven, then the point off and on', press: ['a', 'b', 'c', 'tp', 'tp'], values: [1, 3, 7, 135, 7] },
  ];
  for (const { name, press, values } of patterns) {
    it(`gives the code byte after every press: ${name}`, () =>
      onPage(shared, async (page) => {
        const lit = new Set();
        for (const [i, segment] of press.entries()) {
          const row = tables.rows.findIndex((r) => r.segment === segment);
          await page.click(`#${tables.rows[row].button}`);
          if (lit.has(row)) lit.delete(row); else lit.add(row);
          const now = await state(page);
          assert.equal(now.value, String(values[i]), `after ${press.slice(0, i + 1).join(' ')}`);
          assert.deepEqual(now.pressed, tables.rows.map((_, r) => String(lit.has(r))));
          assert.deepEqual(now.written, tables.rows.map((_, r) => (lit.has(r) ? LIT : UNLIT)));
        }
      }));
  }

  it('reads back exactly the colour an element holds, the upper byte too', () =>
    onPage(shared, async (page) => {
      // Green with an upper byte is not the unlit colour: the element
      // counts as lit, and a press puts it out.
      await page.$eval('#Line1', (e) => { e.dataset.borderColor = String(0xff00ff00); });
      await page.click('#Command1');
      const now = await state(page);
      assert.equal(now.value, '0');
      assert.equal(now.written[0], UNLIT);
      assert.equal(now.pressed[0], 'false');
    }));

  it('loses no press made before the module has loaded', () =>
    onPage(shared, async (page, release) => {
      // The page is drawn and focused, the module still on its way.
      await page.waitForSelector('#Command8', { visible: true });
      const ready = () => page.$eval('#Form1', (e) => e.hasAttribute('data-ready'));
      // Its script has not run: the module's bytes are not there yet.
      assert.equal(await page.evaluate(() => Module.wasmBinary === undefined), true);
      assert.equal(await ready(), false);
      await page.keyboard.press('Space'); // a, focused at start
      await page.click('#Command3');
      await page.focus('#Command8');
      await page.keyboard.press('Enter');
      await page.click('#Command3');
      await page.click('#Command2');
      assert.equal((await state(page)).value, '');
      release();
      await moduleReady(page);
      assert.equal(await ready(), true);
      const now = await state(page);
      assert.equal(now.value, String(1 + 128 + 2));
      assert.deepEqual(now.pressed, ['true', 'true', 'false', 'false', 'false', 'false', 'false', 'true']);
    }, { hold: '/szegmens.js' }));

  for (const c of early.cases) {
    it(`keeps what was typed before the module had loaded: ${c.name}`, () => early.runEarlyCase(shared, c));
  }
});
