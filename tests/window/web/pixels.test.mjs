// What the page draws, read from Chromium's screenshots at device pixel
// ratio 1 and 2, and with forced colours (a contrast theme): each segment
// a solid band of the pen's width exactly as long as its line, the point
// filling its box with its outline in the text colour, and nothing of
// either outside; unlit at start, lit once pressed.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';

import { openPage, useChromium } from './lib/browser.mjs';
import { decodePng } from './lib/png.mjs';
import * as tables from './lib/tables.mjs';

const shared = useChromium();

const TEXT = [0x00, 0x00, 0x00];
// Where the point's ring crosses the middle of a side, smoothing mixes in
// some fill and background: never this much of any channel.
const OUTLINE_SMOOTHING = 0x40;

// The form's pixels at `scale`, addressed in CSS pixels from its corner:
// every device pixel of CSS pixel x, y.
async function grabForm(page, scale) {
  const box = await page.$eval('#Form1', (e) => {
    const r = e.getBoundingClientRect();
    return { x: r.left, y: r.top, width: r.width, height: r.height };
  });
  // Clipped to the viewport, the shot is the page's own pixels, in device
  // pixels.
  const shot = decodePng(Buffer.from(await page.screenshot({ clip: box, captureBeyondViewport: false })));
  assert.equal(shot.width, tables.client.width * scale);
  return (x, y) => {
    const seen = [];
    for (let dy = 0; dy < scale; ++dy) {
      for (let dx = 0; dx < scale; ++dx) {
        seen.push(shot.at(x * scale + dx, y * scale + dy));
      }
    }
    return seen;
  };
}

const hex = (rgb) => `#${rgb.map((c) => c.toString(16).padStart(2, '0')).join('')}`;

// A system colour as this browser draws it: the CSS `property` of a probe
// given the colour `name`. ButtonFace, the face colour of windows and
// buttons, is what the form stands on; CanvasText, the text colour a
// contrast theme forces.
async function systemColour(page, property, name) {
  return page.evaluate(([property, name]) => {
    const probe = document.createElement('div');
    probe.style[property] = name;
    document.body.append(probe);
    const colour = getComputedStyle(probe)[property];
    probe.remove();
    return colour.match(/\d+/g).slice(0, 3).map(Number);
  }, [property, name]);
}

// Faults of the box: pixels inside not `inside`, pixels of its one-pixel
// ring not the background.
function boxFaults(pixel, box, inside, background) {
  const faults = [];
  for (let y = box.top - 1; y <= box.top + box.height; ++y) {
    for (let x = box.left - 1; x <= box.left + box.width; ++x) {
      const within = x >= box.left && x < box.left + box.width && y >= box.top && y < box.top + box.height;
      const want = within ? inside : background;
      if (within && inside === null) continue;
      for (const seen of pixel(x, y)) {
        if (hex(seen) !== hex(want)) {
          faults.push(`${x},${y} is ${hex(seen)}, not ${hex(want)}`);
          break;
        }
      }
    }
  }
  return faults.slice(0, 5);
}

function checkElements(pixel, colour, background, text) {
  tables.bands.forEach((band, i) => {
    assert.deepEqual(boxFaults(pixel, band, colour, background), [], tables.rows[i].element);
  });
  const point = tables.shape1;
  // Nothing of the point outside its box.
  assert.deepEqual(boxFaults(pixel, point, null, background), [], 'around Shape1');
  // Its middle is the fill.
  const cx = point.left + (point.width - 1) / 2;
  const cy = point.top + (point.height - 1) / 2;
  for (let y = cy - 1; y <= cy + 1; ++y) {
    for (let x = cx - 1; x <= cx + 1; ++x) {
      for (const seen of pixel(x, y)) {
        assert.equal(hex(seen), hex(colour), `Shape1 at ${x},${y}`);
      }
    }
  }
  // Its outline runs along every side, in the text colour.
  const ring = [[cx, point.top], [cx, point.top + point.height - 1], [point.left, cy], [point.left + point.width - 1, cy]];
  for (const [x, y] of ring) {
    for (const seen of pixel(x, y)) {
      const off = Math.max(...seen.map((c, k) => Math.abs(c - text[k])));
      assert.ok(off <= OUTLINE_SMOOTHING, `Shape1's outline at ${x},${y} is ${hex(seen)}`);
    }
  }
}

// A contrast theme forces the form's colours to the system's, but never
// the digit's: its colours are what the program is about.
const drawings = [
  { name: 'at device pixel ratio 1', scale: 1 },
  { name: 'at device pixel ratio 2', scale: 2 },
  { name: 'with forced colours', scale: 1, forcedColors: 'active' },
];

for (const { name, scale, forcedColors } of drawings) {
  describe(`the drawing ${name}`, { timeout: 60000 }, () => {
    it('shows every element unlit at start, then lit once pressed', async () => {
      const { context, page, problems } = await openPage(shared, { scale, forcedColors });
      try {
        assert.equal(await page.evaluate(() => matchMedia('(forced-colors: active)').matches),
          forcedColors === 'active');
        const face = await systemColour(page, 'backgroundColor', 'ButtonFace');
        const text = forcedColors === 'active' ? await systemColour(page, 'color', 'CanvasText') : TEXT;
        checkElements(await grabForm(page, scale), tables.UNLIT, face, text);
        for (const row of tables.rows) {
          await page.click(`#${row.button}`);
        }
        assert.equal(await page.$eval('#Text1', (e) => e.value), '255');
        // The pressed button keeps the focus and its ring: away from it.
        await page.focus('#Text1');
        checkElements(await grabForm(page, scale), tables.LIT, face, text);
        for (const row of tables.rows) {
          await page.click(`#${row.button}`);
        }
        await page.focus('#Text1');
        checkElements(await grabForm(page, scale), tables.UNLIT, face, text);
      } finally {
        await context.close();
      }
      assert.deepEqual(problems, []);
    });
  });
}
