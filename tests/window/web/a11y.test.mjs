// What assistive technology gets from the page, read from Chromium's own
// accessibility tree (CDP Accessibility.getFullAXTree), and axe-core's
// audit of the page at start, after presses, and with a failure showing.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';

import { audit } from './lib/axe.mjs';
import { openPage, state, textOf, useChromium } from './lib/browser.mjs';
import * as tables from './lib/tables.mjs';

const shared = useChromium();

async function axTree(page) {
  // The session ends with the page.
  const cdp = await page.createCDPSession();
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  const shown = nodes.filter((n) => !n.ignored);
  const prop = (node, name) => node.properties?.find((p) => p.name === name)?.value.value;
  const summary = (n) => ({
    role: n.role?.value,
    name: n.name?.value,
    description: n.description?.value,
    value: n.value?.value,
    pressed: prop(n, 'pressed'),
    live: prop(n, 'live'),
    atomic: prop(n, 'atomic'),
    disabled: prop(n, 'disabled') === true,
    level: prop(n, 'level'),
  });
  // Whether the element `id` is left out of the tree.
  const ignored = async (id) => {
    const { root } = await cdp.send('DOM.getDocument', { depth: 0 });
    const { nodeId } = await cdp.send('DOM.querySelector', { nodeId: root.nodeId, selector: `#${id}` });
    const partial = await cdp.send('Accessibility.getPartialAXTree', { nodeId, fetchRelatives: false });
    return partial.nodes[0].ignored === true;
  };
  const byRole = (role) => shown.filter((n) => n.role?.value === role).map(summary);
  // The text of a node, from the static text below it.
  const byId = new Map(nodes.map((n) => [n.nodeId, n]));
  const textOf = (node) => (node.role?.value === 'StaticText' ? node.name?.value ?? ''
    : (node.childIds ?? []).map((id) => textOf(byId.get(id))).join(''));
  // The region that announces the value: the element the page made for it.
  const { root } = await cdp.send('DOM.getDocument', { depth: 0 });
  const { nodeId } = await cdp.send('DOM.querySelector', { nodeId: root.nodeId, selector: '#announcement' });
  const { node } = await cdp.send('DOM.describeNode', { nodeId });
  const region = shown.find((n) => n.backendDOMNodeId === node.backendNodeId);
  return {
    byRole, ignored, root: summary(shown[0]),
    region: region ? summary(region) : null, announced: region ? textOf(region) : null,
  };
}

const unlit = tables.UNLIT_DESCRIPTION;
const lit = tables.LIT_DESCRIPTION;

describe('the accessibility tree', { timeout: 60000 }, () => {
  it('shows the buttons as toggle buttons, the value box by its label, the drawing not at all', async () => {
    const { context, page, problems } = await openPage(shared);
    try {
      let tree = await axTree(page);
      assert.equal(tree.root.role, 'RootWebArea');
      assert.equal(tree.root.name, tables.TITLE);
      assert.equal(tree.byRole('main').length, 1);
      assert.deepEqual(tree.byRole('heading').map((h) => [h.name, h.level]), [[tables.TITLE, 1]]);
      // A button with a pressed state is a toggle button.
      assert.deepEqual(tree.byRole('button').map((b) => [b.name, b.pressed, b.description]),
        tables.rows.map((r) => [r.caption, 'false', unlit]));
      const [box] = tree.byRole('textbox');
      assert.equal(box.name, tables.LABEL);
      // The new value is announced by a polite live region read whole,
      // empty until the first press, and drawn nowhere (below). It is a
      // plain element, no status region: a reader sees a section (Orca 48
      // takes a section's news in the same moment as the value box's).
      assert.deepEqual([tree.region?.role, tree.region?.live, tree.region?.atomic],
        ['generic', 'polite', true]);
      assert.equal(tree.byRole('status').length, 0);
      assert.equal(tree.announced, '');
      assert.equal(tree.byRole('alert').length, 1);
      for (const row of tables.rows) {
        assert.equal(await tree.ignored(row.element), true, `${row.element} is in the tree`);
      }

      await page.click('#Command2');
      await page.click('#Command8');
      tree = await axTree(page);
      assert.deepEqual(tree.byRole('button').map((b) => [b.name, b.pressed, b.description]),
        tables.rows.map((r) => [r.caption, String(r.button === 'Command2' || r.button === 'Command8'),
          r.button === 'Command2' || r.button === 'Command8' ? lit : unlit]));
      assert.equal(tree.byRole('textbox')[0].value, '130');
      assert.equal(tree.announced, `${tables.LABEL} 130`);
      const hidden = await page.$eval('#announcement', (e) => {
        const r = e.getBoundingClientRect();
        return r.width * r.height <= 1 && getComputedStyle(e).clipPath !== 'none';
      });
      assert.equal(hidden, true, 'the live region can be seen');
      assert.equal((await state(page)).focused, 'Command8');
      await page.click('#Command8');
      tree = await axTree(page);
      assert.equal(tree.byRole('button')[7].pressed, 'false');
      assert.equal(tree.byRole('button')[7].description, unlit);
      assert.equal(tree.byRole('textbox')[0].value, '2');
      assert.equal(tree.announced, `${tables.LABEL} 2`);
    } finally {
      await context.close();
    }
    assert.deepEqual(problems, []);
  });

  it('tells of a failure in the alert region, every control disabled', async () => {
    const { context, page } = await openPage(shared);
    try {
      await page.evaluate(() => document.getElementById('Line4').remove());
      await page.click('#Command4');
      const tree = await axTree(page);
      const [alert] = tree.byRole('alert');
      assert.equal(alert.live, 'assertive');
      assert.equal(await textOf(page, '[role=alert]'), 'reading BorderColor of Line4 failed');
      assert.ok(tree.byRole('button').every((b) => b.disabled), 'a button is still enabled');
      assert.equal(tree.byRole('textbox')[0].disabled, true);
    } finally {
      await context.close();
    }
  });
});

describe('the audit with axe-core', { timeout: 60000 }, () => {
  it('finds no violation at start, after presses, and with a failure showing', async () => {
    const { context, page } = await openPage(shared);
    try {
      await audit(page, 'at start');
      for (const row of tables.rows.slice(0, 5)) {
        await page.click(`#${row.button}`);
      }
      await page.click('#Command1');
      await page.click('#Text1');
      await page.keyboard.type('typed');
      await audit(page, 'after presses');
      await page.evaluate(() => document.getElementById('Shape1').remove());
      await page.click('#Command8');
      assert.notEqual(await textOf(page, '[role=alert]'), '');
      await audit(page, 'with the failure showing');
    } finally {
      await context.close();
    }
  });
});
