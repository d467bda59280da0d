// SPDX-License-Identifier: GPL-3.0-or-later
// How long the page takes to review a whole game in Chromium with the
// WebAssembly engine: Fischer–Spassky, Reykjavik 1972, game 6 (41 moves, 82
// positions), at each limit given (default: depth 6), on each number of
// engines given (default: 1 and 2), side by side; the pool's speed-up over
// one engine, and a check that each pool's PGN is one engine's.
//   node web/bench/review-time.mjs [--workers 1,2,4] ['depth 6' ['depth 5' …]]
//   BRIX_WEB_SITE the built site (build-wasm/web); BRIX_CHROMIUM the browser
import {readFileSync} from 'node:fs';
import {dirname, join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';
import {chromium} from 'playwright-core';
import {serve} from '../server.mjs';

const repo = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const site = resolve(process.env.BRIX_WEB_SITE || join(repo, 'build-wasm/web'));
const game = readFileSync(join(repo, 'tests/data/fischer-spassky-1972-6.pgn'), 'utf8');
const args = process.argv.slice(2);
const at = args.indexOf('--workers');
const workers = at >= 0 ? args.splice(at, 2)[1].split(',').map(Number) : [1, 2];
if (!workers.length || workers.some((n) => !(n >= 1))) throw new Error('--workers takes counts such as 1,2,4');
const limits = args.length ? args : ['depth 6'];

const server = await serve({root: site});
const browser = await chromium.launch({executablePath: process.env.BRIX_CHROMIUM || '/usr/bin/chromium',
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking']});
try {
  for (const limit of limits) {
    const times = new Map();
    let first = null;
    for (const count of workers) {
      const page = await browser.newPage();
      await page.goto(server.url);
      await page.waitForFunction(() => document.getElementById('engine-status').textContent === 'Engine ready', null, {timeout: 30000});
      await page.fill('#pgn-input', game);
      await page.click('#import-pgn');
      await page.waitForFunction(() => document.querySelectorAll('#moves .move.main').length === 81);
      await page.selectOption('#review-limit', limit);
      await page.selectOption('#review-workers', String(count));
      // The pool's engines start before the clock does.
      await page.click('#review-start');
      await page.waitForFunction(() => /^Reviewing/.test(document.getElementById('review-status').textContent), null, {timeout: 60000, polling: 20});
      const started = Date.now();
      await page.waitForFunction(() => /^Review (finished|stopped)/.test(document.getElementById('review-status').textContent),
        null, {timeout: 1800000, polling: 200});
      const wall = (Date.now() - started) / 1000;
      const status = await page.textContent('#review-status');
      const pgn = await page.inputValue('#pgn');
      first ??= pgn;
      times.set(count, wall);
      const speedup = times.has(workers[0]) ? ` (${(times.get(workers[0]) / wall).toFixed(2)}x ${workers[0]} engine${workers[0] === 1 ? '' : 's'})` : '';
      console.log(`${limit}, ${count} engine${count === 1 ? '' : 's'}: 82 positions in ${wall.toFixed(1)} s${speedup}; ` +
        `${pgn === first ? 'the same PGN' : 'A DIFFERENT PGN'} (the page says: ${status})`);
      await page.close();
    }
  }
} finally {
  await browser.close();
  server.server.close();
}
