// The layout table (window/layout.h) and the segment table
// (segments/segmenttable.h) as the tests read them, straight from the
// headers, and the window's texts (window/texts.h) as the build writes
// them for the tests: so that the page is checked against the tables and
// texts themselves.
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

const source = (relative) =>
  readFileSync(fileURLToPath(new URL(`../../../../${relative}`, import.meta.url)), 'utf8');

const layoutH = source('window/layout.h');
const tableH = source('segments/segmenttable.h');

function constant(name) {
  const found = new RegExp(`inline constexpr [^=;]*?\\b${name}\\b\\s*=?\\s*([^;]*);`).exec(layoutH);
  if (!found) {
    throw new Error(`no ${name} in window/layout.h`);
  }
  return found[1];
}

// Every {n, n, n, n} group of a constant, as arrays of numbers.
function groups(name) {
  return [...constant(name).matchAll(/\{\s*(-?\d+)\s*,\s*(-?\d+)\s*,\s*(-?\d+)\s*,\s*(-?\d+)\s*\}/g)]
    .map((m) => m.slice(1, 5).map(Number));
}

const twipsPerPixel = Number(constant('kTwipsPerPixel'));
const px = (twips) => twips / twipsPerPixel;
const box = ([left, top, width, height]) =>
  ({ left: px(left), top: px(top), width: px(width), height: px(height) });

export const penWidth = Number(constant('kLinePenWidth'));
export const client = box(groups('kClient')[0]);
export const buttons = groups('kButtons').map(box);
export const text1 = box(groups('kText1')[0]);
export const label1 = box(groups('kLabel1')[0]);
export const shape1 = box(groups('kShape1')[0]);
export const lines = groups('kLines').map(([x1, y1, x2, y2]) =>
  ({ x1: px(x1), y1: px(y1), x2: px(x2), y2: px(y2) }));

// Each segment's band as drawn: the pen's width across its line, centred
// on it, exactly as long as the line, with flat ends.
const half = penWidth / 2;
export const bands = lines.map((line) => (line.y1 === line.y2
  ? { left: Math.min(line.x1, line.x2), top: line.y1 - half, width: Math.abs(line.x2 - line.x1), height: penWidth }
  : { left: line.x1 - half, top: Math.min(line.y1, line.y2), width: penWidth, height: Math.abs(line.y2 - line.y1) }));

// The rows of the segment table: segment, button, caption, element,
// property, weight.
export const rows = [...tableH.matchAll(
  /\{"([^"]+)", "([^"]+)", "([^"]+)", "([^"]+)", ColourProperty::(\w+), (\d+)\}/g)]
  .map(([, segment, button, caption, element, property, weight]) =>
    ({ segment, button, caption, element, property, weight: Number(weight) }));

if (rows.length !== 8 || buttons.length !== 8 || lines.length !== 7) {
  throw new Error('the tables did not read as eight rows, eight buttons and seven lines');
}

export const UNLIT = [0x00, 0xff, 0x00];
export const LIT = [0x00, 0xc0, 0x00];
export const UNLIT_VALUE = 0x00ff00;
export const LIT_VALUE = 0x00c000;

// The window's texts, from the texts.json that the build writes from
// window/texts.h (window/texts.cmake) and SZEGMENS_TEXTS names.
const texts = (() => {
  const file = process.env.SZEGMENS_TEXTS;
  if (!file) {
    throw new Error('SZEGMENS_TEXTS is not set: it names the texts.json the build writes '
      + '(build/web/window/texts.json)');
  }
  return JSON.parse(readFileSync(file, 'utf8'));
})();

function text(name) {
  if (typeof texts[name] !== 'string') {
    throw new Error(`no text ${name} in ${process.env.SZEGMENS_TEXTS}`);
  }
  return texts[name];
}

function points(name) {
  if (!Number.isInteger(texts[name])) {
    throw new Error(`no size ${name} in ${process.env.SZEGMENS_TEXTS}`);
  }
  return texts[name];
}

export const TITLE = text('kTitle');
export const LABEL = text('kLabelText');
export const LIT_DESCRIPTION = text('kLitDescription');
export const UNLIT_DESCRIPTION = text('kUnlitDescription');
export const DIALOG_POINTS = points('kDialogPointSize');
