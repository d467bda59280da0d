// SPDX-License-Identifier: GPL-3.0-or-later
// The apps that Vite, webpack and esbuild built from the npm package, and a
// page that loads its brix.js with a script element (tests/npm/*/dist, made
// by scripts/npm-check.sh), in headless Chromium:
// served with the isolation headers, the engine answers `go depth 4` with a
// legal move and the documented interface behaves; served without them, the
// page shows the package's error. Also the Vite app under Vite's dev server,
// and the esbuild app with each of the files it copies left out.
//   node --test tests/npm/apps.test.mjs
import {after, before, test} from 'node:test';
import assert from 'node:assert/strict';
import {cpSync, mkdtempSync, rmSync} from 'node:fs';
import {spawn} from 'node:child_process';
import {createRequire} from 'node:module';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {kiwipete, launchBrowser, repo} from '../../web/test/browser.mjs';
import {serve} from '../../web/server.mjs';

const {Chess} = createRequire(join(repo, 'web/package.json'))('chess.js');
const apps = ['vite', 'webpack', 'esbuild', 'script'];
let browser;
before(async () => {
  browser = await launchBrowser();
});
after(() => browser?.close());

// The app's page, served from root (its dist/ by default) or found at url.
async function openApp(app, isolation, root = join(repo, 'tests/npm', app, 'dist'), url = null) {
  const server = url ? null : await serve({root, isolation});
  url ??= server.url;
  const context = await browser.newContext();
  const page = await context.newPage();
  const errors = [];
  page.on('console', (message) => message.type() === 'error' && errors.push(message.text()));
  page.on('pageerror', (error) => errors.push(String(error)));
  page.on('response', (response) => response.status() >= 400 && errors.push(`${response.status()} ${response.url()}`));
  await page.goto(url);
  const status = page.locator('#status');
  await page.waitForFunction(() => document.getElementById('status').textContent !== 'Starting the engine', null, {timeout: 30000});
  return {page, errors, status: await status.textContent(), close: async () => {
    await context.close();
    server?.server.close();
  }};
}

// `go depth 4` on the page's engine gives a legal move; a removed listener
// hears nothing; no error on the page.
async function playsLegalMove({page, errors, status}) {
  assert.equal(status, 'Engine ready', errors.join('\n'));
  const result = await page.evaluate(async (fen) => {
    const engine = await window.engine;
    const lines = [];
    const removed = [];
    const gone = (line) => removed.push(line);
    engine.addMessageListener(gone);
    engine.removeMessageListener(gone);
    const best = new Promise((resolve) => engine.addMessageListener((line) => {
      lines.push(line);
      if (line.startsWith('bestmove')) resolve();
    }));
    engine.postMessage('uci');
    engine.postMessage(`position fen ${fen}`);
    engine.postMessage('go depth 4');
    await best;
    engine.terminate();
    return {lines, removed};
  }, kiwipete);
  assert.deepEqual(result.removed, [], 'a removed listener still got lines');
  assert.ok(result.lines.includes('uciok'), result.lines.join('\n'));
  const depths = result.lines.filter((line) => line.startsWith('info depth')).map((line) => Number(line.split(' ')[2]));
  assert.equal(Math.max(...depths), 4, result.lines.join('\n'));
  const move = result.lines.at(-1).split(' ')[1];
  const board = new Chess(kiwipete);
  assert.ok(board.moves({verbose: true}).some((legal) => legal.lan === move), `bestmove ${move} is not legal in ${kiwipete}`);
  assert.deepEqual(errors, []);
}

for (const app of apps) {
  test(`${app}: the app plays a legal move, isolated`, async () => {
    const opened = await openApp(app, true);
    try {
      await playsLegalMove(opened);
    } finally {
      await opened.close();
    }
  });

  test(`${app}: the app shows the error, not isolated`, async () => {
    const {status, close} = await openApp(app, false);
    try {
      assert.match(status, /^Brix needs SharedArrayBuffer for its threads: the page must be cross-origin isolated, served with the headers Cross-Origin-Opener-Policy: same-origin and Cross-Origin-Embedder-Policy: require-corp$/);
    } finally {
      await close();
    }
  });
}

// Vite's dev server, which serves the package from its own cache of
// dependencies: its config sends the two headers.
test('vite: the dev server\'s page plays a legal move', async () => {
  const cwd = join(repo, 'tests/npm/vite');
  const vite = spawn(join(cwd, 'node_modules/.bin/vite'), ['--host', '127.0.0.1', '--port', '0'], {cwd, stdio: ['ignore', 'pipe', 'inherit']});
  try {
    const url = await new Promise((resolve, reject) => {
      let text = '';
      vite.stdout.on('data', (data) => {
        text += data.toString().replace(/\x1b\[[0-9;]*m/g, '');
        const found = text.match(/Local:\s+(http:\S+)/);
        if (found) resolve(found[1]);
      });
      vite.once('exit', (code) => reject(new Error(`vite exited with ${code}: ${text}`)));
    });
    const opened = await openApp('vite', true, undefined, url);
    try {
      await playsLegalMove(opened);
    } finally {
      await opened.close();
    }
  } finally {
    vite.kill();
  }
});

// The files esbuild leaves to a copy: each one missing is named, not waited for.
test('esbuild: a file left out is named in the error', async () => {
  const folder = mkdtempSync(join(tmpdir(), 'brix-app-'));
  try {
    for (const file of ['brix.host-worker.js', 'brix.js', 'brix.worker.js', 'brix.wasm']) {
      const root = join(folder, file);
      cpSync(join(repo, 'tests/npm/esbuild/dist'), root, {recursive: true});
      rmSync(join(root, file));
      const {status, close} = await openApp('esbuild', true, root);
      await close();
      assert.match(status, new RegExp(`^Brix: \\S*\\b${file.replace(/\./g, '\\.')} could not be loaded`), file);
    }
  } finally {
    rmSync(folder, {recursive: true, force: true});
  }
});
