// axe-core's audit of a page, as the page's tests run it: every violation
// it finds fails the test, each named with its rule and the elements.
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const axe = require('axe-core');

// Audits the whole of `page`, as it is `what` (for the message).
export async function audit(page, what) {
  await page.evaluate(axe.source);
  const result = await page.evaluate(() => axe.run(document, { resultTypes: ['violations'] }));
  const violations = result.violations.map((v) => `${v.id}: ${v.help} (${v.nodes.map((n) => n.target.join(' ')).join(', ')})`);
  assert.deepEqual(violations, [], `axe, ${what}`);
}
