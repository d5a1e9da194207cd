// The page's tests need Node.js 18 or later (Debian 12's own is 18,
// Debian 13's 20). With an older node,
// tools/setup-deps says so in one line and leaves out `npm ci` without
// failing (the Qt window needs no node), and tools/test fails the web
// suite alone with the same line. Each runs from a copy of tools/ in a
// tree of the test's own, in front of stand-ins (node of a given version,
// npm, cmake, ctest, apt-get, sudo) that log how they were called.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { chmodSync, copyFileSync, mkdirSync, mkdtempSync, readFileSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { afterEach, beforeEach, describe, it } from 'node:test';

const TOOLS = fileURLToPath(new URL('../../tools/', import.meta.url));
const message = (who, found) => `${who}: the page's tests need Node.js 18 or later, found ${found}`;

let work = null;
let bin = null;

function script(file, body) {
  writeFileSync(file, `#!/bin/sh\n${body}\n`);
  chmodSync(file, 0o755);
}

beforeEach(() => {
  work = mkdtempSync(path.join(tmpdir(), 'szegmens-node-'));
  bin = path.join(work, 'bin');
  mkdirSync(path.join(work, 'tools'));
  mkdirSync(bin);
  for (const tool of ['check-node', 'setup-deps', 'test']) {
    copyFileSync(path.join(TOOLS, tool), path.join(work, 'tools', tool));
    chmodSync(path.join(work, 'tools', tool), 0o755);
  }
  writeFileSync(path.join(work, 'package-lock.json'), '{}\n');
  writeFileSync(path.join(work, 'log'), '');
  for (const name of ['npm', 'cmake', 'ctest', 'apt-get', 'sudo']) {
    script(path.join(bin, name), `echo "${name} $*" >> '${path.join(work, 'log')}'`);
  }
});

afterEach(() => {
  rmSync(work, { recursive: true, force: true });
});

// Runs one of the copied tools with node answering `version`, the
// stand-ins first on PATH; or, with no version, with no node at all.
function run(tool, version) {
  let PATH = `${bin}:/usr/bin:/bin`;
  if (version) {
    script(path.join(bin, 'node'), `echo ${version}`);
  } else {
    symlinkSync('/usr/bin/sed', path.join(bin, 'sed'));
    PATH = bin;
  }
  const result = spawnSync(path.join(work, 'tools', tool), [tool], {
    encoding: 'utf8',
    timeout: 20000,
    killSignal: 'SIGKILL',
    env: { PATH, HOME: work },
  });
  assert.equal(result.error, undefined);
  return { ...result, log: readFileSync(path.join(work, 'log'), 'utf8').split('\n').filter(Boolean) };
}

describe('the node the page\'s tests need', { timeout: 60000 }, () => {
  for (const [version, fits] of [['v17.9.1', false], ['v16.20.2', false], ['v9.11.2', false], ['v1.8.0', false],
    ['x', false], [null, false],
    ['v18.0.0', true], ['v18.20.4', true], ['v20.19.2', true], ['v22.11.0', true], ['v100.1.0', true]]) {
    it(`check-node ${fits ? 'takes' : 'refuses'} ${version ?? 'no node'}`, () => {
      const { status, stderr } = run('check-node', version);
      assert.equal(status, fits ? 0 : 1);
      assert.equal(stderr, fits ? '' : `${message('check-node', version ?? 'no node')}\n`);
    });
  }

  it('setup-deps says node 16 is too old, leaves out npm ci and does not fail', () => {
    const { status, stderr, log } = run('setup-deps', 'v16.20.2');
    assert.equal(status, 0, stderr);
    assert.ok(stderr.split('\n').includes(message('setup-deps', 'v16.20.2')), stderr);
    assert.deepEqual(log.filter((l) => l.startsWith('npm')), []);
  });

  it('tools/test fails the web suite alone with node 16, saying why', () => {
    const { status, stdout, stderr, log } = run('test', 'v16.20.2');
    assert.equal(status, 1, stdout + stderr);
    assert.ok(stderr.split('\n').includes(message('== web', 'v16.20.2')), stderr);
    const configured = log.filter((l) => l.startsWith('cmake --preset')).map((l) => l.split(' ')[2]);
    assert.deepEqual(configured, ['ci', 'asan', 'windows']);
  });

  // Debian 12's own node and Debian 13's.
  for (const version of ['v18.20.4', 'v20.19.2']) {
    it(`setup-deps runs npm ci with node ${version}`, () => {
      const { status, stderr, log } = run('setup-deps', version);
      assert.equal(status, 0, stderr);
      assert.ok(!stderr.includes('Node.js'), stderr);
      assert.deepEqual(log.filter((l) => l.startsWith('npm')),
        ['npm ci --ignore-scripts --no-audit --no-fund --loglevel=error']);
    });

    it(`tools/test runs the web suite with node ${version}`, () => {
      const { status, stdout, stderr, log } = run('test', version);
      assert.equal(status, 0, stdout + stderr);
      const configured = log.filter((l) => l.startsWith('cmake --preset')).map((l) => l.split(' ')[2]);
      assert.deepEqual(configured, ['ci', 'asan', 'windows', 'web']);
      assert.ok(log.includes('ctest --preset web'), log.join('\n'));
    });
  }
});
