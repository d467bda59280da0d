// SPDX-License-Identifier: GPL-3.0-or-later
// How long the page takes to review a whole game in Chromium with the
// WebAssembly engine: Fischer–Spassky, Reykjavik 1972, game 6 (41 moves, 82
// positions), at each limit given (default: depth 6).
//   node web/bench/review-time.mjs ['depth 6' ['depth 5' …]]
//   BRIX_WEB_SITE the built site (build-wasm/web); BRIX_CHROMIUM the browser
import {readFileSync} from 'node:fs';
import {dirname, join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';
import {chromium} from 'playwright-core';
import {serve} from '../server.mjs';

const repo = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const site = resolve(process.env.BRIX_WEB_SITE || join(repo, 'build-wasm/web'));
const game = readFileSync(join(repo, 'tests/data/fischer-spassky-1972-6.pgn'), 'utf8');
const limits = process.argv.slice(2).length ? process.argv.slice(2) : ['depth 6'];

const server = await serve({root: site});
const browser = await chromium.launch({executablePath: process.env.BRIX_CHROMIUM || '/usr/bin/chromium',
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking']});
try {
  for (const limit of limits) {
    const page = await browser.newPage();
    await page.goto(server.url);
    await page.waitForFunction(() => document.getElementById('engine-status').textContent === 'Engine ready', null, {timeout: 30000});
    await page.fill('#pgn-input', game);
    await page.click('#import-pgn');
    await page.waitForFunction(() => document.querySelectorAll('#moves .move.main').length === 81);
    await page.selectOption('#review-limit', limit);
    const started = Date.now();
    await page.click('#review-start');
    await page.waitForFunction(() => /^Review (finished|stopped)/.test(document.getElementById('review-status').textContent),
      null, {timeout: 900000, polling: 200});
    const wall = (Date.now() - started) / 1000;
    const status = await page.textContent('#review-status');
    console.log(`${limit}: 82 positions in ${wall.toFixed(1)} s (the page says: ${status})`);
    await page.close();
  }
} finally {
  await browser.close();
  server.server.close();
}
