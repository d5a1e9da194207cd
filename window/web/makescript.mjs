// Writes a page's script at build time, under node: embedded.js, without
// its opening comment, with the module's bytes written into it as base64
// text, then the code emscripten made for the module.
//   node makescript.mjs EMBEDDED_JS MODULE_JS MODULE_WASM OUT
import { readFileSync, writeFileSync } from 'node:fs';

const PLACE = '@MODULE_BASE64@';

const [embedded, code, wasm, out] = process.argv.slice(2);
if (!out) {
  console.error('usage: node makescript.mjs EMBEDDED_JS MODULE_JS MODULE_WASM OUT');
  process.exit(2);
}
const head = readFileSync(embedded, 'utf8').replace(/^(\/\/.*\n)+/, '');
if (head.split(PLACE).length !== 2) {
  console.error(`makescript: ${embedded} must hold ${PLACE} once`);
  process.exit(1);
}
const bytes = readFileSync(wasm).toString('base64');
writeFileSync(out, head.replace(PLACE, () => bytes) + readFileSync(code, 'utf8'));
