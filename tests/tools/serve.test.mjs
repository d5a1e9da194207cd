// tools/serve as a user runs it: it prints its address, listens on
// loopback alone, serves the page, answers every request it cannot read
// (400) or will not serve (404: NUL bytes, outside its folder by a path,
// into a sibling folder whose name begins with its own, or by a symlink),
// and malformed bytes on the wire, and goes on serving: each is followed by
// a request it must answer.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { request } from 'node:http';
import { connect } from 'node:net';
import { networkInterfaces, tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, describe, it } from 'node:test';

import { within } from '../lib/within.mjs';

const SERVE = fileURLToPath(new URL('../../tools/serve', import.meta.url));
const { serve } = createRequire(import.meta.url)(SERVE);
const PAGE = '<!DOCTYPE html>\n<title>a page</title>\n';
const SECRET = '<!DOCTYPE html>\n<title>not to be served</title>\n';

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

// The same over a socket of its own, the bytes sent as they are: resolves
// to the status line of the answer, or '' if the server closed the
// connection without one.
function raw(port, bytes) {
  return within(5000, `the answer to ${JSON.stringify(bytes)}`, new Promise((resolve, reject) => {
    const socket = connect(port, '127.0.0.1', () => socket.write(Buffer.from(bytes, 'latin1')));
    let got = '';
    socket.setEncoding('latin1');
    socket.on('data', (chunk) => { got += chunk; });
    socket.on('end', () => resolve(got.split('\r\n')[0]));
    socket.on('error', (error) => (error.code === 'ECONNRESET' ? resolve(got.split('\r\n')[0]) : reject(error)));
  }));
}

// Resolves to the error code of a connection to `host`:`port`, or
// 'connected'.
function tryConnect(host, port) {
  return within(5000, `a connection to ${host}`, new Promise((resolve) => {
    const socket = connect({ host, port });
    socket.on('connect', () => { socket.destroy(); resolve('connected'); });
    socket.on('error', (error) => resolve(error.code));
  }));
}

// The served folder, page/, beside page-old/, whose name begins with the
// served folder's, and a file outside both; in page/, symlinks to a file
// and a folder outside it, and one to a file inside it.
let dir = null;
let server = null;
let port = null;

before(async () => {
  const top = mkdtempSync(path.join(tmpdir(), 'szegmens-serve-'));
  dir = path.join(top, 'page');
  mkdirSync(dir);
  mkdirSync(path.join(top, 'page-old'));
  writeFileSync(path.join(dir, 'index.html'), PAGE);
  writeFileSync(path.join(top, 'page-old', 'secret.html'), SECRET);
  writeFileSync(path.join(top, 'outside.html'), SECRET);
  symlinkSync(path.join(top, 'outside.html'), path.join(dir, 'link.html'));
  symlinkSync('../page-old', path.join(dir, 'old'));
  symlinkSync('index.html', path.join(dir, 'same.html'));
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
    rmSync(path.dirname(dir), { recursive: true, force: true });
  }
});

// Each request the server will not serve, and its answer.
const refused = [
  // Escapes that are no UTF-8 once decoded, and a target that is no URL.
  ['/%E0%A4%A', 400],
  ['/%', 400],
  ['/index.html%FF', 400],
  ['http://[', 400],
  // NUL bytes, escaped, anywhere in the path.
  ['/%00', 404],
  ['/index.html%00.js', 404],
  ['/index.html%00', 404],
  ['/index%00.html', 404],
  ['/%00/index.html', 404],
  ['/old%00/secret.html', 404],
  // Out of the folder: by its path, into a sibling whose name begins with
  // the folder's own; and by a symlink, to a file and to a folder.
  ['/..%2fpage-old/secret.html', 404],
  ['/../page-old/secret.html', 404],
  ['/%2e%2e/outside.html', 404],
  ['/link.html', 404],
  ['/old/secret.html', 404],
  // Not there, or not a file it serves.
  ['/missing.html', 404],
  ['/old', 404],
];

// Requests as bytes on the wire that no HTTP client would send.
const malformed = [
  'GET /index\0.html HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n',
  'GET /index.html\0 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n',
  'GET /index.html HTTP/1.1\r\nHost: 127.0.0.1\r\nX-A: \0\r\n\r\n',
  '\0\0\0\0\r\n\r\n',
  'GET\r\n\r\n',
];

describe('tools/serve', { timeout: 30000 }, () => {
  it('serves the page, and a symlink to a file in its folder', async () => {
    assert.deepEqual(await get(port, '/'), { status: 200, body: PAGE });
    assert.deepEqual(await get(port, '/same.html'), { status: 200, body: PAGE });
  });

  for (const [target, status] of refused) {
    it(`answers ${target} with ${status} and still serves the page after it`, async () => {
      const answer = await get(port, target);
      assert.equal(answer.status, status);
      assert.notEqual(answer.body, SECRET);
      assert.deepEqual(await get(port, '/index.html'), { status: 200, body: PAGE });
      assert.equal(server.exitCode, null);
    });
  }

  for (const bytes of malformed) {
    it(`answers ${JSON.stringify(bytes)} with 400 and still serves the page after it`, async () => {
      assert.match(await raw(port, bytes), /^HTTP\/1\.1 400 /);
      assert.deepEqual(await get(port, '/index.html'), { status: 200, body: PAGE });
      assert.equal(server.exitCode, null);
    });
  }

  it('listens on 127.0.0.1 alone', async () => {
    const own = await serve({ '/': dir });
    try {
      assert.deepEqual([own.address().address, own.address().family], ['127.0.0.1', 'IPv4']);
    } finally {
      own.close();
    }
    // Another loopback address, and every other address of this machine.
    const others = ['127.0.0.2', ...Object.values(networkInterfaces()).flat()
      .filter((a) => !a.internal && a.family === 'IPv4').map((a) => a.address)];
    for (const host of others) {
      assert.equal(await tryConnect(host, port), 'ECONNREFUSED', host);
    }
    assert.deepEqual(await get(port, '/index.html'), { status: 200, body: PAGE });
  });
});
