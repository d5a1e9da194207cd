// tools/serve as a user runs it: it prints its address, serves the page,
// refuses a request it cannot read with 400 and goes on serving.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, describe, it } from 'node:test';

const SERVE = fileURLToPath(new URL('../../tools/serve', import.meta.url));
const PAGE = '<!DOCTYPE html>\n<title>a page</title>\n';

// Waits for `promise`, failing after `ms` with `what`.
function within(ms, what, promise) {
  let timer;
  const late = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`timed out after ${ms} ms: ${what}`)), ms);
  });
  return Promise.race([promise, late]).finally(() => clearTimeout(timer));
}

// One request for `target` exactly as written, not normalised on the way:
// resolves to its status and body.
function get(port, target) {
  return within(5000, `GET ${target}`, new Promise((resolve, reject) => {
    const req = request({ host: '127.0.0.1', port, path: target, agent: false }, (response) => {
      let body = '';
      response.setEncoding('utf8');
      response.on('data', (chunk) => { body += chunk; });
      response.on('end', () => resolve({ status: response.statusCode, body }));
    });
    req.on('error', reject);
    req.end();
  }));
}

let dir = null;
let server = null;
let port = null;

before(async () => {
  dir = mkdtempSync(path.join(tmpdir(), 'szegmens-serve-'));
  writeFileSync(path.join(dir, 'index.html'), PAGE);
  server = spawn(process.execPath, [SERVE, dir], { stdio: ['ignore', 'pipe', 'inherit'] });
  const address = await within(5000, 'tools/serve to print its address', new Promise((resolve, reject) => {
    let out = '';
    server.stdout.setEncoding('utf8');
    server.stdout.on('data', (chunk) => {
      out += chunk;
      const found = /^http:\/\/127\.0\.0\.1:(\d+)\/\n/.exec(out);
      if (found) resolve(found);
    });
    server.once('exit', (code) => reject(new Error(`tools/serve ended with ${code}: ${out}`)));
  }));
  port = Number(address[1]);
});

after(async () => {
  if (server && server.exitCode === null && server.signalCode === null) {
    const ended = new Promise((resolve) => server.once('exit', resolve));
    server.kill('SIGTERM');
    await within(3000, 'tools/serve to end', ended).catch(() => server.kill('SIGKILL'));
  }
  if (dir) {
    rmSync(dir, { recursive: true, force: true });
  }
});

describe('tools/serve', { timeout: 20000 }, () => {
  it('serves the page', async () => {
    assert.deepEqual(await get(port, '/'), { status: 200, body: PAGE });
  });

  // Escapes that are no UTF-8 once decoded, and a target that is no URL.
  for (const target of ['/%E0%A4%A', '/%', '/index.html%FF', 'http://[']) {
    it(`answers ${target} with 400 and still serves the page after it`, async () => {
      assert.equal((await get(port, target)).status, 400);
      assert.deepEqual(await get(port, '/index.html'), { status: 200, body: PAGE });
      assert.equal(server.exitCode, null);
    });
  }

  it('answers a file it does not serve with 404', async () => {
    assert.equal((await get(port, '/missing.html')).status, 404);
  });
});
