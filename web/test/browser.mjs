// SPDX-License-Identifier: GPL-3.0-or-later
// What the browser tests share: Debian's Chromium, headless, driven by
// playwright-core, the built site served with and without the isolation
// headers, and helpers that make moves with the mouse and read the board.
//   BRIX_WEB_SITE        the built site (build-wasm/web)
//   BRIX_WEB_SCREENSHOTS where the screenshots go (build-wasm/web-screenshots)
//   BRIX_CHROMIUM        the browser (/usr/bin/chromium)
import {after, before} from 'node:test';
import assert from 'node:assert/strict';
import {mkdirSync, readFileSync} from 'node:fs';
import {dirname, join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';
import {chromium} from 'playwright-core';
import {serve} from '../server.mjs';

export const here = dirname(fileURLToPath(import.meta.url));
export const repo = resolve(here, '../..');
export const site = resolve(process.env.BRIX_WEB_SITE || join(repo, 'build-wasm/web'));
export const shots = resolve(process.env.BRIX_WEB_SCREENSHOTS || join(repo, 'build-wasm/web-screenshots'));
export const kiwipete = readFileSync(join(repo, 'tests/data/perft-suite.txt'), 'utf8')
  .split('\n').find((line) => line.startsWith('kiwipete|')).split('|')[1];

let browser;
export const servers = {};

// Headless Chromium. playwright gives each launch a new, empty profile; the
// flags turn off the browser's own network traffic, which would otherwise
// keep retrying.
export function launchBrowser() {
  return chromium.launch({
    executablePath: process.env.BRIX_CHROMIUM || '/usr/bin/chromium',
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
}

// Each test file that drives the page calls this once.
export function useBrowser() {
  before(async () => {
    mkdirSync(shots, {recursive: true});
    servers.isolated = await serve({root: site});
    servers.plain = await serve({root: site, isolation: false});
    browser = await launchBrowser();
  });

  after(async () => {
    await browser?.close();
    servers.isolated?.server.close();
    servers.plain?.server.close();
  });
}

// A page whose console errors and uncaught exceptions are collected.
export async function open(url, contextOptions = {}) {
  const context = await browser.newContext({viewport: {width: 1100, height: 760}, ...contextOptions});
  const page = await context.newPage();
  const errors = [];
  page.on('console', (message) => {
    // The page falls back to running the engine without its worker, with a
    // warning: the engine belongs in the worker, so that counts as an error.
    if (message.type() === 'error' || /engine's worker failed/.test(message.text())) errors.push(message.text());
  });
  page.on('pageerror', (error) => errors.push(String(error)));
  await page.goto(url);
  return {context, page, errors};
}

export const engineReady = (page) =>
  page.waitForFunction(() => document.getElementById('engine-status').textContent === 'Engine ready', null, {timeout: 20000});

export async function centre(page, selector) {
  const box = await page.locator(selector).first().boundingBox();
  assert.ok(box, `${selector} is on the page`);
  return {x: box.x + box.width / 2, y: box.y + box.height / 2};
}

// A person's move: a click on each square, or a drag from one to the other.
export async function makeMove(page, move, drag) {
  // The whole board in view first: scrolling between the two squares would move them.
  await page.locator('#board').scrollIntoViewIfNeeded();
  const from = await centre(page, `#board rect[data-square="${move.from}"]`);
  const to = await centre(page, `#board rect[data-square="${move.to}"]`);
  if (drag) {
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    await page.mouse.move((from.x + to.x) / 2, (from.y + to.y) / 2, {steps: 4});
    await page.mouse.move(to.x, to.y, {steps: 4});
    await page.mouse.up();
  } else {
    await page.mouse.click(from.x, from.y);
    await page.mouse.click(to.x, to.y);
  }
  if (move.promotion) {
    const piece = `.promotion-dialog-group g.promotion-dialog-button-group[data-piece="${move.color}${move.promotion}"]`;
    await page.locator(piece).first().waitFor({state: 'visible'});
    const spot = await centre(page, piece);
    await page.mouse.click(spot.x, spot.y);
  }
}

// The moves of the main line as the move list shows them (SAN).
export const moveList = (page) => page.$$eval('#moves .move.main .san', (spans) => spans.map((span) => span.textContent));

// The pieces the board shows, as square -> piece ("e4" -> "wp").
export const boardPieces = (page) =>
  page.$$eval('#board g[data-piece][data-square]', (groups) =>
    Object.fromEntries(groups.map((g) => [g.getAttribute('data-square'), g.getAttribute('data-piece')])));

export function expectedPieces(game) {
  const pieces = {};
  for (const row of game.board()) for (const cell of row) if (cell) pieces[cell.square] = cell.color + cell.type;
  return pieces;
}

export async function boardShows(page, game) {
  const want = expectedPieces(game);
  await page.waitForFunction((expected) => {
    const groups = [...document.querySelectorAll('#board g[data-piece][data-square]')];
    const shown = Object.fromEntries(groups.map((g) => [g.getAttribute('data-square'), g.getAttribute('data-piece')]));
    return JSON.stringify(Object.entries(shown).sort()) === JSON.stringify(Object.entries(expected).sort());
  }, want, {timeout: 5000}).catch(() => {});
  assert.deepEqual(await boardPieces(page), want, `the board shows ${game.fen()}`);
}

