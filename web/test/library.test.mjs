// SPDX-License-Identifier: GPL-3.0-or-later
// What the page keeps, in Chromium: a game with a variation and a comment
// back after a reload at the move shown, with its opening's name (and a
// transposition's); null moves from a database; a game against the engine
// kept too; a review cut by a reload goes on from where it stopped; the time
// to save and restore a 100-move game with its review; two tabs keep two
// games, and one never silently overwrites the other's; storage refused says
// so once, the page still plays, and New game and Play from here ask
// before they give up a game; a 5,000-game file into the library with
// its time, the filter, delete and undo, the export read back; axe in the
// library view.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {join} from 'node:path';
import {Chess} from 'chess.js';
import AxeBuilder from '@axe-core/playwright';
import {digest} from '../bench/digest.mjs';
import {useBrowser, engineReady, makeMove, open, repo, servers} from './browser.mjs';

useBrowser();

const immortal = readFileSync(join(repo, 'tests/data/immortal-game.pgn'), 'utf8');
const fischer = readFileSync(join(repo, 'tests/data/fischer-spassky-1972-6.pgn'), 'utf8');
const fen = (page) => page.inputValue('#fen');
const mainMoves = (page, n) => page.waitForFunction((count) => document.querySelectorAll('#moves .move.main').length === count, n);

async function importGame(page, text) {
  await page.fill('#pgn-input', text);
  await page.click('#import-pgn');
}

// The kept games' texts, as the page's database holds them.
const kept = (page) => page.evaluate(async () => {
  const db = await new Promise((resolve, reject) => {
    const request = indexedDB.open('brix');
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
  const all = await new Promise((resolve) => {
    const request = db.transaction('texts').objectStore('texts').getAll();
    request.onsuccess = () => resolve(request.result);
  });
  db.close();
  return all;
});

// Waits until a kept text passes `check` (a function of the text).
async function saved(page, check, timeout = 5000) {
  const until = Date.now() + timeout;
  for (;;) {
    const found = (await kept(page)).find((text) => check(text));
    if (found) return found;
    assert.ok(Date.now() < until, `nothing kept passes ${check}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

test('a game with a variation and a comment comes back after a reload at the move shown', async () => {
  const {context, page, errors} = await open(servers.isolated.url);
  try {
    await engineReady(page);
    await importGame(page, immortal);
    await mainMoves(page, 45);
    // To 2... exf4, then 3. Nf3: a variation beside 3. Bc4.
    await page.locator('#moves').focus();
    for (let i = 0; i < 4; i++) await page.keyboard.press('ArrowRight');
    await page.waitForFunction(() => document.getElementById('opening').textContent === "C33 King's Gambit Accepted");
    await makeMove(page, {from: 'g1', to: 'f3'});
    await page.waitForFunction(() => document.querySelectorAll('#moves .variation').length === 3);
    const shown = await fen(page);
    const pgn = await page.inputValue('#pgn');
    assert.match(pgn, /\(3\. Nf3\)/);
    await saved(page, (text) => text.pgn.includes('(3. Nf3)'));
    const started = Date.now();
    await page.reload();
    await page.waitForFunction((want) => document.getElementById('fen').value === want, shown, {timeout: 5000});
    console.log(`# the 45-move game back after a reload in ${Date.now() - started} ms`);
    assert.equal(await page.inputValue('#pgn'), pgn, 'moves, variations, comments and headers');
    await page.waitForFunction(() => document.getElementById('opening').textContent === "C34 King's Gambit Accepted: King's Knight's Gambit");


    // A transposition is named after the position it reaches.
    await importGame(page, '1. c4 d5 2. Nf3 *');
    await mainMoves(page, 3);
    await page.keyboard.press('End');
    await page.waitForFunction(() => document.getElementById('opening').textContent === 'A09 Réti Opening');
    // Null moves from a database are kept; one in check ends the game there, and the page says so.
    await importGame(page, '1. e4 Z0 2. d4 -- 3. Nf3 *');
    await page.waitForFunction(() => document.querySelectorAll('#moves .move.main').length === 5);
    assert.deepEqual(await page.$$eval('#moves .move.main .san', (s) => s.map((e) => e.textContent)), ['e4', '--', 'd4', '--', 'Nf3']);
    await importGame(page, '1. e4 e5 2. Qh5 Nc6 3. Bc4 Nf6 4. Qxf7# Z0 5. Qe8 *');
    await page.waitForFunction(() => document.querySelectorAll('#moves .move.main').length === 7);
    assert.equal(await page.textContent('#pgn-error'),
      'The pasted PGN: The game stops before 4... Z0: a null move is not allowed in check (2 moves left out).');
    // A game against the engine goes into the library too.
    await page.click('#new-game');
    await page.waitForFunction(() => document.getElementById('game-status').textContent === 'Your move');
    await page.fill('#move-input', '--');
    await page.press('#move-input', 'Enter');
    assert.equal(await page.textContent('#move-error'), 'A null move cannot be played against the engine');
    await makeMove(page, {from: 'e2', to: 'e4'});
    await saved(page, (text) => text.pgn.includes('Game against Brix') && text.view.path.length === 2, 20000);
    await page.waitForFunction(() => document.getElementById('library-count').textContent === '5 games.');
    assert.ok((await kept(page)).some((text) => text.pgn.includes('4. Qxf7#')), 'the game before the new one kept as it was');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('a review cut short by a reload goes on from where it stopped', async () => {
  const {context, page, errors} = await open(servers.isolated.url);
  try {
    await engineReady(page);
    await importGame(page, immortal);
    await mainMoves(page, 45);
    // A review cut by a reload keeps what it finished, and goes on from there.
    await engineReady(page);
    await page.selectOption('#review-limit', 'depth 4');
    await page.click('#review-start');
    await page.waitForFunction(() => Number(document.getElementById('review-progress').value) >= 12, null, {timeout: 60000});
    const before = (await saved(page, (text) => text.review?.results.length >= 12)).review.results.length;
    await page.reload();
    await page.waitForFunction(() => /Review kept with the game: \d+ of 46 positions/.test(document.getElementById('review-status').textContent));
    const known = Number((await page.textContent('#review-status')).match(/(\d+) of 46/)[1]);
    assert.ok(known >= before + 1, `${known} positions known (${before} searched, and the mate)`);
    assert.equal(await page.inputValue('#review-limit'), 'depth 4');
    await engineReady(page);
    assert.equal(await page.getAttribute('#review-progress', 'value'), '0');
    await page.click('#review-start');
    // Once its engines have started, the run counts what it knows before it
    // searches: it starts where the last stopped.
    await page.waitForFunction(() => /^Reviewing/.test(document.getElementById('review-status').textContent));
    assert.ok(Number(await page.getAttribute('#review-progress', 'value')) >= known, 'the progress starts where it stopped');
    await page.waitForFunction(() => /^Review finished/.test(document.getElementById('review-status').textContent), null, {timeout: 120000});
    // The finished review, kept: after a reload it is all there.
    await saved(page, (text) => text.review?.results.length === 45);
    const reloaded = Date.now();
    await page.reload();
    await page.waitForFunction(() => /^Review kept with the game\. White:/.test(document.getElementById('review-status').textContent));
    console.log(`# the game with its whole review back after a reload in ${Date.now() - reloaded} ms`);
    // What the person changes after a review stays changed over a reload:
    // a best line deleted does not come back with the kept review.
    const lines = await page.locator('#moves .variation').count();
    assert.ok(lines > 0, 'the review wrote its best lines');
    await page.click('#moves .variation .move >> nth=0');
    await page.locator('#moves').focus();
    await page.keyboard.press('Delete');
    await page.waitForFunction((n) => document.querySelectorAll('#moves .variation').length === n, lines - 1);
    const changed = await page.inputValue('#pgn');
    await saved(page, (text) => text.pgn === changed);
    await page.reload();
    await page.waitForFunction(() => /^Review kept with the game\. White:/.test(document.getElementById('review-status').textContent));
    assert.equal(await page.locator('#moves .variation').count(), lines - 1);
    assert.equal(await page.inputValue('#pgn'), changed);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

// A 100-move game (knights to and fro) with a review of every position.
function longGame() {
  const chess = new Chess();
  const cycle = ['Nf3', 'Nf6', 'Ng1', 'Ng8'];
  const positions = ['position startpos'];
  const uci = [];
  for (let ply = 0; ply < 200; ply++) {
    const move = chess.move(cycle[ply % 4]);
    uci.push(move.from + move.to);
    positions.push(`position startpos moves ${uci.join(' ')}`);
  }
  const results = positions.map((position, i) => [position,
    {score: {cp: 20 - (i % 7)}, pv: ['g1f3', 'g8f6', 'f3g1'], bestmove: 'g1f3', depth: 4, limit: 'depth 4'}]);
  return {pgn: `[Event "Knights"]\n[White "A"]\n[Black "B"]\n[Result "*"]\n\n${chess.pgn().replace(/^(\[.*\]\n)*\n?/, '')} *\n`,
    results};
}

test('a 100-move game with its review: the time to save and to restore it', async () => {
  const {context, page, errors} = await open(servers.isolated.url);
  try {
    await engineReady(page);
    const {pgn, results} = longGame();
    await importGame(page, pgn);
    await mainMoves(page, 200);
    await saved(page, (text) => text.view && text.pgn.includes('Knights'));
    // The review's results put in as if a review had run, then the page reloaded onto it.
    await page.evaluate(async (review) => {
      const db = await new Promise((resolve) => {
        const request = indexedDB.open('brix');
        request.onsuccess = () => resolve(request.result);
      });
      const store = db.transaction('texts', 'readwrite').objectStore('texts');
      const text = await new Promise((resolve) => (store.get(1).onsuccess = (event) => resolve(event.target.result)));
      text.review = review;
      text.view.path = Array(150).fill(0);
      await new Promise((resolve) => (store.put(text).onsuccess = resolve));
      db.close();
    }, {limit: 'depth 4', results});
    await page.reload();
    await page.waitForFunction(() => /^Review kept with the game\. White:/.test(document.getElementById('review-status').textContent));
    assert.equal(await page.textContent('#moves .current .san'), 'Nf6', 'the move shown (the 150th)');
    const restore = await page.evaluate(() => performance.getEntriesByName('brix-restore')[0].duration);
    // A move shown is a change: it is saved.
    await page.locator('#moves').focus();
    await page.keyboard.press('ArrowRight');
    const after = await saved(page, (text) => text.view.path.length === 151);
    assert.equal(after.review.results.length, 201);
    const save = await page.evaluate(() => Math.max(...performance.getEntriesByName('brix-save').map((entry) => entry.duration)));
    console.log(`# a 100-move game with its review: restored onto the board in ${restore.toFixed(0)} ms, saved in ${save.toFixed(0)} ms at most`);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('two tabs keep two games; storage refused says so once, the page plays, and New game asks first', async () => {
  const {context, page, errors} = await open(servers.isolated.url);
  try {
    await engineReady(page);
    await importGame(page, immortal);
    await mainMoves(page, 45);
    await saved(page, (text) => text.pgn.includes('Kieseritzky'));
    const second = await context.newPage();
    await second.goto(servers.isolated.url);
    await engineReady(second);
    assert.equal(await second.locator('#moves .move').count(), 0, 'the second tab does not take the first tab\'s game');
    await importGame(second, fischer);
    await mainMoves(second, 81);
    await saved(second, (text) => text.pgn.includes('Spassky'));
    await page.reload();
    await second.reload();
    await mainMoves(page, 45);
    await mainMoves(second, 81);
    await engineReady(page);
    await engineReady(second);
    // The first tab saves the game it restored (the move shown); the second
    // opens that game only after, or it would hold a revision already old.
    await page.waitForFunction(() => performance.getEntriesByName('brix-save').some((entry) => entry.detail.id === 1));
    assert.match(await page.inputValue('#pgn'), /Kieseritzky/);
    assert.match(await second.inputValue('#pgn'), /Spassky/);
    // Both on one game: the second tab opens the first's (which saves the
    // move it shows); the first tab's change after that does not overwrite
    // it, it becomes a game of its own.
    await second.click('#library-games tr:has-text("Kieseritzky") button[data-action="open"]');
    await mainMoves(second, 45);
    await second.waitForFunction(() => performance.getEntriesByName('brix-save').some((entry) => entry.detail.id === 1));
    await page.locator('#moves').focus();
    await page.keyboard.press('End');
    await page.waitForFunction(() => /changed in another tab/.test(document.getElementById('library-status').textContent));
    await page.waitForFunction(() => document.getElementById('library-count').textContent === '3 games.');
    const texts = await kept(page);
    assert.deepEqual(texts.map((text) => [text.id, text.view.path.length]), [[1, 0], [2, 0], [3, 45]]);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }

  const refused = await open('about:blank');
  try {
    await refused.context.addInitScript(() => {
      indexedDB.open = () => {
        throw new DOMException('The user denied permission to access the database.', 'SecurityError');
      };
    });
    await refused.page.goto(servers.isolated.url);
    await engineReady(refused.page);
    assert.match(await refused.page.textContent('#storage-error'), /^This browser keeps nothing for this page/);
    assert.equal(await refused.page.locator('.notice:visible').count(), 1, 'one message');
    await makeMove(refused.page, {from: 'e2', to: 'e4'});
    await refused.page.waitForFunction(() => document.querySelectorAll('#moves .move.main').length === 2, null, {timeout: 20000});
    await importGame(refused.page, `${immortal}\n${fischer}`);
    await refused.page.locator('#game-picker').waitFor({state: 'visible'});
    assert.equal(await refused.page.textContent('#game-count'), '2 games: pick one to open.');
    // Nothing keeps the game: New game, Play from here and a game read in
    // ask first, and only Discard gives it up (Cancel and Escape keep it).
    const dialog = refused.page.locator('#discard-dialog');
    const position = await fen(refused.page);
    await refused.page.click('#new-game');
    await dialog.waitFor({state: 'visible'});
    assert.equal(await refused.page.textContent('#discard-title'), 'Start a new game?');
    assert.equal(await refused.page.textContent('#discard-text'),
      'This browser keeps nothing for this page, so the game on the board will be lost. Download its PGN first to keep it.');
    assert.equal(await refused.page.evaluate(() => document.activeElement.id), 'discard-no', 'Cancel has the focus');
    const audit = await new AxeBuilder({page: refused.page}).withTags(['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa']).analyze();
    assert.deepEqual(audit.violations.map((v) => v.id), [], 'axe with the dialog open');
    await refused.page.click('#discard-no');
    await dialog.waitFor({state: 'hidden'});
    await refused.page.click('#new-game');
    await dialog.waitFor({state: 'visible'});
    await refused.page.keyboard.press('Escape');
    await dialog.waitFor({state: 'hidden'});
    await refused.page.click('#load-game');
    await dialog.waitFor({state: 'visible'});
    assert.equal(await refused.page.textContent('#discard-title'), 'Open the game read in place of this one?');
    await refused.page.click('#discard-no');
    await dialog.waitFor({state: 'hidden'});
    assert.equal(await refused.page.locator('#moves .move.main').count(), 2, 'the game is still there');
    assert.equal(await fen(refused.page), position);
    await refused.page.click('#play-from-here');
    await dialog.waitFor({state: 'visible'});
    assert.equal(await refused.page.textContent('#discard-title'), 'Play from here in a new game?');
    await refused.page.click('#discard-yes');
    await refused.page.waitForFunction(() => document.querySelectorAll('#moves .move').length === 0);
    assert.equal(await fen(refused.page), position, 'the new game starts from the position shown');
    assert.deepEqual(refused.errors, []);
  } finally {
    await refused.context.close();
  }
});

test('5,000 games into the library: the time, the filter, delete and undo, the export read back, axe', async () => {
  const {context, page, errors} = await open(servers.isolated.url, {acceptDownloads: true});
  try {
    await engineReady(page);
    const text = digest(5000);
    const started = Date.now();
    await page.evaluate((content) => {
      const data = new DataTransfer();
      data.items.add(new File([content], 'digest.pgn', {type: 'application/x-chess-pgn'}));
      document.querySelector('main').dispatchEvent(new DragEvent('drop', {dataTransfer: data, bubbles: true, cancelable: true}));
    }, text);
    await page.locator('#library-progress').waitFor({state: 'visible', timeout: 15000});
    // The board answers while the file is read.
    await makeMove(page, {from: 'e2', to: 'e4'});
    await page.waitForFunction(() => document.getElementById('fen').value.startsWith('rnbqkbnr/pppppppp/8/8/4P3'));
    await page.waitForFunction(() => /^5000 games added to the library/.test(document.getElementById('library-status').textContent),
      null, {timeout: 15000});
    const seconds = (Date.now() - started) / 1000;
    console.log(`# 5,000 games into the library in ${seconds.toFixed(1)} s (${await page.textContent('#library-status')})`);
    assert.ok(seconds < 15, `${seconds} s`);
    await page.waitForFunction(() => /^500[12] games\.$/.test(document.getElementById('library-count').textContent));

    // The filter: a player, then an opening.
    await page.fill('#library-filter', 'player 4999');
    await page.waitForFunction(() => document.querySelectorAll('#library-games tbody tr').length === 1);
    assert.deepEqual(await page.$$eval('#library-games tbody td', (cells) => cells.slice(0, 7).map((c) => c.textContent)),
      ['Player 4999', 'Boris Spassky', 'World Championship', '1972.07.23', '1-0', "D59 Queen's Gambit Declined: Tartakower Defense", 'No']);
    await page.fill('#library-filter', 'bryan countergambit');
    await page.waitForFunction(() => /^2500 of 500[12] games match\.$/.test(document.getElementById('library-count').textContent));
    await new AxeBuilder({page}).withTags(['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa']).analyze().then((result) => {
      const found = result.violations.flatMap((v) => v.nodes.map((n) => `${v.id}: ${n.target.join(' ')}`));
      assert.deepEqual(found, [], 'axe in the library view');
      console.log(`# axe, library view: ${result.passes.length} rules pass, 0 violations`);
    });

    // Delete and undo; open a game from the list.
    await page.fill('#library-filter', 'player 4998');
    await page.waitForFunction(() => document.querySelectorAll('#library-games tbody tr').length === 1);
    await page.click('#library-games button[data-action="remove"]');
    await page.waitForFunction(() => document.querySelectorAll('#library-games tbody tr').length === 0);
    assert.equal(await page.textContent('#library-undo-text'), 'Deleted Player 4998 – Lionel Kieseritzky.');
    await page.click('#library-undo-button');
    await page.waitForFunction(() => document.querySelectorAll('#library-games tbody tr').length === 1);
    await page.click('#library-games button[data-action="open"]');
    await mainMoves(page, 45);
    assert.match(await page.inputValue('#pgn'), /\[White "Player 4998"\]/);

    // The whole library as one file, read back.
    const download = page.waitForEvent('download');
    await page.click('#library-export');
    const file = await (await download).path();
    const exported = readFileSync(file, 'utf8');
    const games = exported.split(/\n\n(?=\[Event )/);
    assert.ok(games.length >= 5001, `${games.length} games exported`);
    assert.ok(games.some((game) => game.includes('[White "Player 4998"]')));
    assert.match(games.find((game) => game.includes('[White "Player 0"]')), /\[ECO "C33"\]\n\[Opening "King's Gambit Accepted: Bishop's Gambit, Bryan Countergambit"\]/);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
