// SPDX-License-Identifier: GPL-3.0-or-later
// The page as an app, in Chromium: what Chromium needs to offer to install it
// (the manifest, its icons, the service worker in control), the page loaded
// once and then reloaded with no network at all, where it must still play and
// analyse, and the page on a phone (Playwright's Pixel 7: its viewport, touch,
// a mobile browser) taking a move by taps, with a screenshot (phone.png); at
// 393 and 360 px the study layout, its control bar and a review, never wider
// than the screen (phone-review.png).
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {mkdtempSync, readdirSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {Chess} from 'chess.js';
import {chromium, devices} from 'playwright-core';
import {serve} from '../server.mjs';
import {useBrowser, boardShows, centre, engineReady, makeMove, moveList, open, servers, shots, site} from './browser.mjs';

useBrowser();

// Every file of the built site but the service worker itself: what it must
// keep for the page to work offline.
const siteFiles = () => ['./', ...readdirSync(site, {recursive: true, withFileTypes: true})
  .filter((entry) => entry.isFile())
  .map((entry) => join(entry.parentPath ?? entry.path, entry.name).slice(site.length + 1))
  .filter((file) => file !== 'sw.js')];

const controlled = (page) => page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, {timeout: 10000});

// The engine's reply to a move made on the board: the listed move, legal in `game`, played there.
async function engineReplies(page, game) {
  const plies = game.history().length;
  await page.waitForFunction((n) => document.querySelectorAll('#moves .move.main').length === n, plies + 1, {timeout: 30000});
  const listed = await moveList(page);
  assert.equal(listed.length, plies + 1);
  game.move(listed[plies]); // throws when the engine's move is not legal
  await boardShows(page, game);
}

async function analyses(page, depth) {
  await page.click('#analyse');
  await page.waitForFunction((d) => Number(document.getElementById('info-depth').textContent) >= d, depth, {timeout: 30000});
  await page.click('#stop');
  await page.waitForFunction(() => document.getElementById('engine-status').textContent === 'Engine ready');
}

test('Chromium finds the page installable: its manifest, its icons, its service worker', async () => {
  // Chromium installs nothing from a private window, which is what a context of
  // the shared browser is: a browser of the test's own, on a profile on disk.
  const profile = mkdtempSync(join(tmpdir(), 'brix-profile-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.BRIX_CHROMIUM || '/usr/bin/chromium',
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    viewport: {width: 1100, height: 760},
  });
  const errors = [];
  const page = context.pages()[0] ?? await context.newPage();
  page.on('console', (message) => message.type() === 'error' && errors.push(message.text()));
  page.on('pageerror', (error) => errors.push(String(error)));
  try {
    await page.goto(servers.isolated.url);
    await engineReady(page);
    await controlled(page);
    const cdp = await context.newCDPSession(page);
    const manifest = await cdp.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, [], 'the manifest parses without errors');
    assert.equal(manifest.url, new URL('manifest.webmanifest', servers.isolated.url).href);
    const data = JSON.parse(manifest.data);
    assert.equal(data.short_name, 'Brix');
    assert.match(data.name, /^Brix\b/);
    assert.equal(data.display, 'standalone');
    assert.equal(new URL(data.start_url, manifest.url).href, servers.isolated.url);
    assert.equal(data.theme_color, await page.getAttribute('meta[name="theme-color"]', 'content'));
    for (const size of ['192x192', '512x512']) {
      for (const purpose of ['any', 'maskable']) {
        assert.ok(data.icons.some((icon) => icon.sizes === size && icon.purpose === purpose && icon.type === 'image/png'),
          `a ${purpose} PNG icon of ${size}`);
      }
    }
    // Each icon as the browser reads it: its type, and the size it claims.
    const icons = [...data.icons, {src: await page.getAttribute('link[rel="apple-touch-icon"]', 'href'), sizes: '180x180', type: 'image/png'}];
    const read = await page.evaluate((list) => Promise.all(list.map(async ({src}) => {
      const response = await fetch(src);
      const blob = await response.blob();
      // An SVG has no size of its own to decode to: drawn at its width and height.
      const image = blob.type.startsWith('image/svg') ? null : await createImageBitmap(blob);
      return {src, status: response.status, type: blob.type.split(';')[0], size: image ? `${image.width}x${image.height}` : 'any'};
    })), icons);
    assert.deepEqual(read, icons.map(({src, sizes, type}) => ({src, status: 200, type, size: sizes})));
    // What Chromium itself says stands between the page and its install.
    const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
    rmSync(profile, {recursive: true, force: true});
  }
});

test('offline: the page loaded once reloads with no network, plays, analyses and keeps the game in its library', async () => {
  // A server of the test's own, served as a host that sends no isolation
  // headers, and shut once the page has loaded: nothing can come from it.
  const host = await serve({root: site, isolation: false});
  const {context, page, errors} = await open(host.url);
  try {
    await engineReady(page);
    await controlled(page);
    const files = siteFiles();
    let missing;
    for (const start = Date.now(); Date.now() - start < 20000;) {
      missing = await page.evaluate((list) => Promise.all(list.map(async (file) => (await caches.match(file)) ? null : file))
        .then((found) => found.filter(Boolean)), files);
      if (missing.length === 0) break;
      await page.waitForTimeout(200);
    }
    assert.deepEqual(missing, [], `the service worker keeps all ${files.length} files of the site`);

    host.server.close();
    host.server.closeAllConnections();
    await context.setOffline(true);
    await page.reload();
    await engineReady(page);
    assert.equal(await page.evaluate(() => window.crossOriginIsolated), true, 'isolated offline too');
    await page.selectOption('#strength', 'depth 2');
    const game = new Chess();
    await makeMove(page, game.move('e4'), false);
    await engineReplies(page, game);
    await analyses(page, 4);
    // The game against the engine is in the library, which filters offline too.
    await page.waitForFunction(() => document.getElementById('library-count').textContent === '1 game.');
    await page.fill('#library-filter', 'Brix');
    await page.waitForFunction(() => document.getElementById('library-count').textContent === '1 of 1 game matches.');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
    host.server.close();
  }
});

test('on a phone: moves by taps, the library opened by a tap, no sideways scrolling, and a screenshot', async () => {
  const {context, page, errors} = await open(servers.isolated.url, devices['Pixel 7']);
  try {
    await engineReady(page);
    const width = await page.evaluate(() => window.innerWidth);
    assert.equal(width, devices['Pixel 7'].viewport.width, 'the page is laid out at the phone\'s width');
    await page.selectOption('#strength', 'depth 2');
    const game = new Chess();
    for (const san of ['d4', 'c4']) {
      await page.waitForFunction(() => document.getElementById('game-status').textContent.startsWith('Your move'));
      const move = game.move(san);
      await page.locator('#board').scrollIntoViewIfNeeded();
      for (const square of [move.from, move.to]) {
        const spot = await centre(page, `#board rect[data-square="${square}"]`);
        await page.touchscreen.tap(spot.x, spot.y);
      }
      await engineReplies(page, game);
    }
    // The library on a phone: the game played is listed, and a tap opens it.
    await page.locator('#library').scrollIntoViewIfNeeded();
    await page.waitForFunction(() => document.getElementById('library-count').textContent === '1 game.');
    await page.locator('#library-games button[data-action="open"]').tap();
    await page.waitForFunction(() => document.querySelectorAll('#moves .move.main').length === 4);
    const fits = await page.evaluate(() => ({scroll: document.documentElement.scrollWidth, width: window.innerWidth}));
    assert.ok(fits.scroll <= fits.width, `no sideways scrolling on a phone: ${JSON.stringify(fits)}`);
    await page.evaluate(() => window.scrollTo(0, 0));
    await page.screenshot({path: join(shots, 'phone.png')});
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

// No part of the page wider than the screen, at each of `widths`.
async function fitsAt(page, widths, state) {
  for (const width of widths) {
    await page.setViewportSize({width, height: 800});
    // The board's picture takes its new size a moment later.
    await page.waitForFunction((w) => document.documentElement.scrollWidth <= w && innerWidth === w, width, {timeout: 2000}).catch(() => {});
    const fits = await page.evaluate(() => ({scroll: document.documentElement.scrollWidth, width: window.innerWidth}));
    assert.deepEqual(fits, {scroll: width, width}, `no sideways scrolling at ${width} px ${state}`);
  }
}

// A short game and a long variation with a long comment: 3... Nf6, the Berlin, to its endgame.
const berlin = '[White "A"]\n[Black "B"]\n\n1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 (3... Nf6 4. O-O Nxe4 5. d4 Nd6 6. Bxc6 dxc6 ' +
  '7. dxe5 Nf5 8. Qxd8+ Kxd8 9. Nc3 Ke8 10. h3 h5 11. Bf4 Be7 12. Rad1 Be6 13. Ng5 Rh6 14. Rfe1 Bb4 15. g4 hxg4 ' +
  '16. hxg4 Ne7 { the-Berlin-endgame-without-queens-where-Black-keeps-the-bishop-pair-and-White-the-e5-pawn }) ' +
  '4. Ba4 Nf6 5. O-O Be7 *';

test('on a phone at 393 and 360 px: the board, the moves and the control bar in view, taps on the bar, a review, never wider than the screen', async () => {
  const {context, page, errors} = await open(servers.isolated.url,
    {viewport: {width: 393, height: 800}, isMobile: true, hasTouch: true, deviceScaleFactor: 2});
  try {
    await engineReady(page);
    await fitsAt(page, [360, 393], 'at the start');
    await page.fill('#pgn-input', berlin);
    await page.locator('#import-pgn').tap();
    await page.waitForFunction(() => document.querySelectorAll('#moves .move.main').length === 10);
    await page.evaluate(() => window.scrollTo(0, 0));
    // The board, the move list under it and the bar over the bottom of the screen.
    for (const width of [393, 360]) {
      await page.setViewportSize({width, height: 800});
      await page.waitForFunction((w) => document.documentElement.scrollWidth <= w && innerWidth === w, width, {timeout: 2000}).catch(() => {});
      const boxes = await page.evaluate(() => Object.fromEntries(['board', 'moves', 'control-bar'].map((id) => {
        const {top, bottom, left, right} = document.getElementById(id).getBoundingClientRect();
        return [id, {top, bottom, left, right}];
      })));
      assert.ok(boxes.board.top >= 0 && boxes.board.right <= width, `the board in view at ${width} px: ${JSON.stringify(boxes)}`);
      assert.ok(boxes.moves.top >= boxes.board.bottom && boxes.moves.top + 60 <= boxes['control-bar'].top,
        `the moves right under the board, above the bar, at ${width} px: ${JSON.stringify(boxes)}`);
      assert.equal(Math.round(boxes['control-bar'].bottom), 800, 'the bar at the bottom of the screen');
    }
    await fitsAt(page, [360, 393], 'with a long variation');
    // The bar's buttons by taps: next, next, previous, then the analysis on and off.
    const game = new Chess();
    assert.equal(await page.isDisabled('#bar-back'), true, 'no previous move at the start');
    await page.locator('#bar-forward').tap();
    await page.locator('#bar-forward').tap();
    game.move('e4');
    await page.locator('#bar-back').tap();
    await page.waitForFunction((want) => document.getElementById('fen').value === want, game.fen());
    await page.locator('#bar-analyse').tap();
    await page.waitForFunction(() => Number(document.getElementById('info-depth').textContent) >= 3, null, {timeout: 30000});
    assert.equal(await page.getAttribute('#bar-analyse', 'aria-pressed'), 'true');
    await page.locator('#bar-analyse').tap();
    await page.waitForFunction(() => document.getElementById('engine-status').textContent === 'Engine ready');
    assert.equal(await page.getAttribute('#bar-analyse', 'aria-pressed'), 'false');
    // The menu takes the person to the other controls.
    await page.locator('#bar-menu').tap();
    await page.waitForFunction(() => document.activeElement?.id === 'tools');
    assert.ok(Math.abs(await page.evaluate(() => document.getElementById('tools').getBoundingClientRect().top)) < 2, 'the controls at the top of the screen');
    // A review to its end: its figures stay inside the screen.
    await page.selectOption('#review-limit', 'depth 4');
    await page.selectOption('#review-workers', '1');
    await page.locator('#review-start').tap();
    await page.waitForFunction(() => /^Review finished/.test(document.getElementById('review-status').textContent), null, {timeout: 60000});
    await page.locator('#review-figures').waitFor({state: 'visible'});
    await fitsAt(page, [360, 393], 'after a review');
    // The page leaves room under its end: the bar covers none of it.
    await page.evaluate(() => window.scrollTo(0, document.documentElement.scrollHeight));
    const [end, bar] = await page.evaluate(() => [document.querySelector('.notices').getBoundingClientRect().bottom,
      document.getElementById('control-bar').getBoundingClientRect().top]);
    assert.ok(end <= bar, `the end of the page (${end}) above the bar (${bar})`);
    await page.evaluate(() => window.scrollTo(0, 0));
    await page.screenshot({path: join(shots, 'phone-review.png')});
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
