// Test harness for the browser tests: builds an example site in a temporary
// folder, runs mardelle-server on a free loopback port and drives Debian's
// Chromium through playwright-core. Everything it starts is torn down again,
// also when a test fails or times out.

import { spawn, execFile } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';

const CHROMIUM = '/usr/bin/chromium';
const CHROMIUM_ARGS = [
  '--no-sandbox', // CI runs as root
  '--disable-gpu',
  '--disable-quic',
  '--disable-background-networking',
  '--disable-component-update',
  '--no-first-run',
  '--disable-sync',
];
const START_TIMEOUT_MS = 15000;
const STOP_TIMEOUT_MS = 5000;

// Whatever is still alive when the test process ends is removed here, so an
// aborted test leaves no server or temporary folder behind.
const liveProcesses = new Set();
const liveDirs = new Set();
process.on('exit', () => {
  for (const child of liveProcesses) {
    try { child.kill('SIGKILL'); } catch { /* already gone */ }
  }
  for (const dir of liveDirs) rmSync(dir, { recursive: true, force: true });
});
for (const signal of ['SIGINT', 'SIGTERM']) {
  process.once(signal, () => process.exit(128 + (signal === 'SIGINT' ? 2 : 15)));
}

function makeTempDir(prefix) {
  const dir = mkdtempSync(path.join(tmpdir(), prefix));
  liveDirs.add(dir);
  return dir;
}

function removeTempDir(dir) {
  rmSync(dir, { recursive: true, force: true });
  liveDirs.delete(dir);
}

/** The build folder whose binaries are tested (set by run.sh). */
export function buildDir() {
  return path.resolve(process.env.MARDELLE_BUILD_DIR || 'build/debug');
}

function binary(relative) {
  const file = path.join(buildDir(), relative);
  if (!existsSync(file)) {
    throw new Error(`${file} not found: build the project first (cmake --preset debug && cmake --build build/debug)`);
  }
  return file;
}

function run(file, args) {
  return new Promise((resolve, reject) => {
    execFile(file, args, { timeout: START_TIMEOUT_MS }, (error, stdout) => {
      // The message carries the command line and its stderr.
      if (error) reject(new Error(`${path.basename(file)} failed: ${error.message}`));
      else resolve(stdout);
    });
  });
}

function waitForExit(child, ms) {
  if (child.exitCode !== null || child.signalCode !== null) return Promise.resolve(true);
  return new Promise((resolve) => {
    const timer = setTimeout(() => resolve(false), ms);
    child.once('exit', () => { clearTimeout(timer); resolve(true); });
  });
}

/**
 * Writes the example site into a new temporary folder and starts
 * mardelle-server on it. `defaultPage` replaces the first line of
 * DefaultPage.ini, so a test can start on another page.
 * Resolves to { url, dir, stop }; stop() ends the server and removes the folder.
 */
export async function startServer({ defaultPage } = {}) {
  const server = binary('src/runtime/mardelle-server');
  const makeExample = binary('examples/mardelle-make-example');
  const dir = makeTempDir('mardelle-e2e-');
  let child;

  const stop = async () => {
    if (child) {
      child.kill('SIGTERM');
      if (!(await waitForExit(child, STOP_TIMEOUT_MS))) {
        child.kill('SIGKILL');
        await waitForExit(child, STOP_TIMEOUT_MS);
      }
      liveProcesses.delete(child);
      child = undefined;
    }
    removeTempDir(dir);
  };

  try {
    await run(makeExample, [dir, '--port', '0']);
    if (defaultPage !== undefined) {
      const ini = path.join(dir, 'pages', 'DefaultPage.ini');
      const lines = readFileSync(ini, 'utf8').split(/\r\n|\r|\n/);
      lines[0] = defaultPage;
      writeFileSync(ini, lines.join('\n'));
    }

    child = spawn(server, [], {
      env: { ...process.env, MARDELLE_SYSTEM_DIR: path.join(dir, 'system') },
      stdio: ['ignore', 'pipe', 'pipe'],
    });
    liveProcesses.add(child);
    const url = await new Promise((resolve, reject) => {
      let out = '';
      let err = '';
      const fail = (why) => {
        clearTimeout(timer);
        reject(new Error(`mardelle-server ${why}\nstdout: ${out}\nstderr: ${err}`));
      };
      const timer = setTimeout(() => fail(`did not report listening within ${START_TIMEOUT_MS} ms`), START_TIMEOUT_MS);
      child.stderr.on('data', (chunk) => { err += chunk; });
      child.stdout.on('data', (chunk) => {
        out += chunk;
        const match = out.match(/listening on (http:\/\/\S+)/);
        if (match) { clearTimeout(timer); resolve(match[1]); }
      });
      child.once('error', (e) => fail(`could not start: ${e.message}`));
      child.once('exit', (code, signal) => fail(`exited early (code ${code}, signal ${signal})`));
    });
    // Keep draining the pipes so a chatty server never blocks on a full pipe.
    child.stdout.resume();
    child.stderr.resume();
    return { url, dir, stop };
  } catch (error) {
    await stop();
    throw error;
  }
}

/**
 * Launches headless Chromium with a fresh profile.
 * Resolves to { context, page, close }; close() ends the browser and removes
 * the profile.
 */
export async function launchBrowser() {
  const profile = makeTempDir('mardelle-chromium-');
  let context;
  try {
    context = await chromium.launchPersistentContext(profile, {
      executablePath: CHROMIUM,
      headless: true,
      args: CHROMIUM_ARGS,
      timeout: 30000,
    });
  } catch (error) {
    removeTempDir(profile);
    throw error;
  }
  const page = context.pages()[0] ?? (await context.newPage());
  const close = async () => {
    try { await context.close(); } finally { removeTempDir(profile); }
  };
  return { context, page, close };
}
