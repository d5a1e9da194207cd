// The page's start-up in headless Chromium: the time from navigation to
// the first correct frame, as medians of alternated loads, against two
// baselines made here from the built page:
//   - a plain HTML copy of the same form, with no module;
//   - a bare page holding only the heading.
// A frame is correct for the page and the copy when segment a is drawn in
// the unlit colour and then every other element is too; for the bare page,
// when the heading is drawn. Frames come from Chromium's screencast, each
// with the time it was shown; navigation starts at the page's time origin.
//
// The page's first correct frame is drawn from its HTML alone, before the
// module has loaded, with the label at 8 points. It has settled only once
// the module runs and Form1 has fitted the label's font (and so the whole
// form's text) and marked itself ready (data-ready): its settled time is
// the first frame shown from then on (or the mark itself, if nothing was
// left to draw), measured in the same loads.
//
// Also the bytes sent, gzipped.
//
//   node bench/web/first-frame.mjs PAGE_DIR [--runs N]
//
// With SZEGMENS_BENCH_RECORD naming a file, the figures are appended to it
// too, a "NAME VALUE" line each, as bench/harness/record.h does.
import { execFileSync } from 'node:child_process';
import { appendFileSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { gzipSync } from 'node:zlib';
import puppeteer from 'puppeteer-core';

import { decodePng } from '../../tests/window/web/lib/png.mjs';
import * as tables from '../../tests/window/web/lib/tables.mjs';

const require = createRequire(import.meta.url);
const { serve } = require('../../tools/serve');

const args = process.argv.slice(2);
const pageDir = args.find((a) => !a.startsWith('--'));
const runsAt = args.indexOf('--runs');
const runs = runsAt >= 0 ? Number(args[runsAt + 1]) : 21;
if (!pageDir || !(runs > 0)) {
  console.error('usage: node bench/web/first-frame.mjs PAGE_DIR [--runs N]');
  process.exit(2);
}

// The baselines, from the page itself: the copy is the page without its
// scripts; the bare page keeps the head's policy, title and style and only
// the heading of the body.
const work = mkdtempSync(path.join(tmpdir(), 'szegmens-bench-web-'));
const html = readFileSync(path.join(pageDir, 'index.html'), 'utf8');
const plain = html.replace(/<script[^>]*>[\s\S]*?<\/script>\n/g, '');
const bare = plain.replace(/<div id="Form1">[\s\S]*<\/div>\n/, '')
  .replace(/<p id="[^"]*" role="(alert|status)"[^>]*><\/p>\n/g, '');
if (plain === html || plain.includes('<script') || bare === plain || !bare.includes('<h1>') || bare.includes('Form1">')) {
  console.error('first-frame: the page is not laid out as this benchmark expects');
  process.exit(1);
}
writeFileSync(path.join(work, 'plain.html'), plain);
writeFileSync(path.join(work, 'bare.html'), bare);

const variants = [
  { name: 'page', path: '/', check: 'form', settles: true },
  { name: 'plain HTML copy', path: '/bench/plain.html', check: 'form' },
  { name: 'bare page', path: '/bench/bare.html', check: 'heading' },
];

const recorded = [];
const record = (name, value) => recorded.push(`${name} ${value}\n`);

const same = (a, b) => a[0] === b[0] && a[1] === b[1] && a[2] === b[2];

// The CSS pixels the check reads, relative to Form1, and where Form1 is.
function centres() {
  const points = tables.lines.map((l) => [(l.x1 + l.x2) / 2, (l.y1 + l.y2) / 2]);
  const p = tables.shape1;
  points.push([p.left + (p.width - 1) / 2, p.top + (p.height - 1) / 2]);
  return points;
}

function correct(shot, check, origin) {
  if (check === 'heading') {
    // Any dark pixel in the heading's line.
    for (let y = 8; y < 28; ++y) {
      for (let x = 8; x < 200; ++x) {
        const [r, g, b] = shot.at(x, y);
        if (r + g + b < 200) return true;
      }
    }
    return false;
  }
  const points = centres();
  // Segment a first, then every element.
  return points.every(([x, y]) => same(shot.at(origin.x + x, origin.y + y), tables.UNLIT));
}

// Watches, in every variant alike, for Form1's ready mark, and notes when
// it came in the page's own time.
function watchReady() {
  new MutationObserver((records, observer) => {
    if (document.querySelector('#Form1[data-ready]')) {
      window.settledAt = performance.now();
      observer.disconnect();
    }
  }).observe(document, { subtree: true, attributes: true, attributeFilter: ['data-ready'] });
}

// One load of `url`: the time of its first correct frame, and, where the
// page settles, of its first frame once settled; in ms from navigation.
async function load(browser, url, check, origin, settles) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport({ width: 480, height: 420 });
    await page.evaluateOnNewDocument(watchReady);
    const cdp = await page.createCDPSession();
    const frames = [];
    cdp.on('Page.screencastFrame', (frame) => {
      frames.push(frame);
      cdp.send('Page.screencastFrameAck', { sessionId: frame.sessionId }).catch(() => {});
    });
    await page.goto('about:blank');
    await cdp.send('Page.startScreencast', { format: 'png', everyNthFrame: 1 });
    await page.goto(url, { waitUntil: 'load' });
    const origin0 = await page.evaluate(() => performance.timeOrigin);
    const settledAt = settles
      ? await (await page.waitForFunction(() => window.settledAt, { timeout: 10000 })).jsonValue()
      : null;
    await sleep(300);
    await cdp.send('Page.stopScreencast');
    let first = null;
    let settled = null;
    for (const frame of frames) {
      const shot = decodePng(Buffer.from(frame.data, 'base64'));
      if (shot.width !== 480) continue;
      const shown = frame.metadata.timestamp * 1000 - origin0;
      if (first === null && correct(shot, check, origin)) {
        first = shown;
      }
      if (settles && settled === null && shown >= settledAt) {
        if (!correct(shot, check, origin)) {
          throw new Error(`the first frame of ${url} once settled is not correct`);
        }
        settled = shown;
      }
    }
    if (first === null) {
      throw new Error(`no correct frame of ${url} among ${frames.length}`);
    }
    return { first, settled: settles ? settled ?? settledAt : null, markOnly: settles && settled === null };
  } finally {
    await context.close();
  }
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[(sorted.length - 1) >> 1];
};

const server = await serve({ '/': pageDir, '/bench/': work });
const url = `http://127.0.0.1:${server.address().port}`;
// No sandbox, as the page's tests start it (lib/browser.mjs).
const browser = await puppeteer.launch({
  browser: 'chrome',
  executablePath: process.env.CHROMIUM ||
    execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim(),
  headless: true,
  args: ['--disable-background-networking', '--disable-component-update', '--disable-sync',
         '--no-first-run', '--no-sandbox'],
});
try {
  // Where Form1 stands in the viewport, from one load of the page.
  const probe = await browser.newPage();
  await probe.setViewport({ width: 480, height: 420 });
  await probe.goto(`${url}/`);
  const origin = await probe.$eval('#Form1', (e) => {
    const r = e.getBoundingClientRect();
    return { x: Math.round(r.left), y: Math.round(r.top) };
  });
  await probe.close();

  const times = variants.map(() => []);
  const settled = [];
  let markOnly = 0;
  for (let round = 0; round < runs + 1; ++round) {
    // Alternated: each round starts one variant later. Round 0 warms up.
    for (let k = 0; k < variants.length; ++k) {
      const i = (round + k) % variants.length;
      const v = variants[i];
      const t = await load(browser, url + v.path, v.check, origin, v.settles === true);
      if (round > 0) {
        times[i].push(t.first);
        if (v.settles) {
          settled.push(t.settled);
          markOnly += t.markOnly ? 1 : 0;
        }
      }
    }
  }
  const medians = times.map(median);
  console.log(`web: first correct frame in headless Chromium, medians of ${runs} alternated loads`);
  variants.forEach((v, i) => {
    console.log(`  ${v.name.padEnd(16)} ${medians[i].toFixed(1).padStart(7)} ms` +
      (i === 0 ? '' : `   page / this ${(medians[0] / medians[i]).toFixed(2)} ×`));
  });
  const paired = times[0].map((t, r) => t / times[1][r]);
  console.log(`  page / plain copy, paired by round: ${median(paired).toFixed(2)} ×`);
  const settledPaired = settled.map((t, r) => t / times[1][r]);
  console.log('web: the page settled (module running, font fitted: the first frame from Form1\'s ready mark on)');
  console.log(`  page settled     ${median(settled).toFixed(1).padStart(7)} ms` +
    `   / the plain copy's first frame ${(median(settled) / medians[1]).toFixed(2)} ×` +
    ` (${median(settledPaired).toFixed(2)} × paired by round)`);
  if (markOnly > 0) {
    console.log(`  (${markOnly} of ${runs} loads drew nothing more once settled: the mark's own time counted)`);
  }

  let total = 0;
  console.log('web: bytes sent, gzipped (gzip -9)');
  for (const file of readdirSync(pageDir).sort()) {
    const raw = readFileSync(path.join(pageDir, file));
    const zipped = gzipSync(raw, { level: 9 }).length;
    total += zipped;
    record(`web.file.${file}.gzip_bytes`, zipped);
    console.log(`  ${file.padEnd(16)} ${String(raw.length).padStart(7)} bytes, ${String(zipped).padStart(6)} gzipped`);
  }
  const plainZipped = gzipSync(plain, { level: 9 }).length;
  console.log(`  in all           ${(total / 1024).toFixed(1).padStart(7)} KB gzipped; ` +
    `the plain copy ${(plainZipped / 1024).toFixed(1)} KB`);

  variants.forEach((v, i) => record(`web.${v.name.toLowerCase().replace(/\W+/g, '_')}.first_ms`, medians[i]));
  record('web.runs', runs);
  record('web.paired.page_over_plain', median(paired));
  record('web.page.settled_ms', median(settled));
  record('web.paired.settled_over_plain', median(settledPaired));
  record('web.gzip_bytes', total);
  record('web.plain.gzip_bytes', plainZipped);
  if (process.env.SZEGMENS_BENCH_RECORD) {
    appendFileSync(process.env.SZEGMENS_BENCH_RECORD, recorded.join(''));
  }
} finally {
  await browser.close();
  server.close();
  rmSync(work, { recursive: true, force: true });
}
