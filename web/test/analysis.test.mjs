// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis board in Chromium: a real game imported from PGN with its
// headers, a comment and variations, in view at 1366x768 with the step
// buttons, walked with the buttons and the keys and checked
// position by position against the rules library; its PGN read back; a
// variation played on the board and deleted; a typed move; a person's
// comments, glyphs, arrows and circles by mouse and keys, in the PGN, read
// back and kept by the library, and an imported game's drawn; the engine's
// arrow, bar and clickable line; a review to its end on a pool of two
// engines with its marks and graph, the shown position analysed while it
// runs, and its PGN the same as brix-annotate's on one engine; and
// axe-core's WCAG 2 A and AA audit in each state.
//   BRIX_WEB_DOC_SHOT    when set, also writes the wide picture of the finished review there
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {execFileSync} from 'node:child_process';
import {join, resolve} from 'node:path';
import {Chess} from 'chess.js';
import AxeBuilder from '@axe-core/playwright';
import {useBrowser, boardShows, engineReady, expectedPieces, makeMove, moveList, open, repo, servers, shots} from './browser.mjs';

useBrowser();

const immortal = readFileSync(join(repo, 'tests/data/immortal-game.pgn'), 'utf8');
const lichess = readFileSync(join(repo, 'tests/data/lichess-blitz-clocks.pgn'), 'utf8');
const fen = (page) => page.inputValue('#fen');

async function importGame(page, text) {
  await page.fill('#pgn-input', text);
  await page.click('#import-pgn');
}

// axe-core on the whole page, WCAG 2 A and AA: the violations as
// "rule: target" lines, so a failure says what and where.
async function audit(page, state) {
  const result = await new AxeBuilder({page}).withTags(['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa']).analyze();
  const found = result.violations.flatMap((v) => v.nodes.map((n) => `${v.id}: ${n.target.join(' ')}`));
  assert.deepEqual(found, [], `axe in the ${state} state`);
  console.log(`# axe, ${state}: ${result.passes.length} rules pass, 0 violations`);
}

// The move list as text, variations in parentheses, as a shape to compare.
// Which of the elements `ids` lie wholly in the window, unscrolled at 1366x768.
async function inWideView(page, ids) {
  await page.setViewportSize({width: 1366, height: 768});
  await page.evaluate(() => window.scrollTo(0, 0));
  return page.evaluate((list) => ({scrolled: window.scrollY, ...Object.fromEntries(list.map((id) => {
    const box = document.getElementById(id).getBoundingClientRect();
    return [id, box.top >= 0 && box.left >= 0 && box.bottom <= innerHeight && box.right <= innerWidth];
  }))}), ids);
}
const allTrue = (ids) => ({scrolled: 0, ...Object.fromEntries(ids.map((id) => [id, true]))});

const listShape = (page) => page.$eval('#moves', (list) => list.textContent.replace(/\s+/g, ' ').trim());

test('a real game from PGN: the move list, in view at 1366x768 with the step buttons, each position by the buttons and the keys, and the PGN read back', async () => {
  const {context, page, errors} = await open(servers.isolated.url);
  try {
    await engineReady(page);
    await audit(page, 'play');
    await importGame(page, immortal);
    const game = new Chess();
    game.loadPgn(immortal);
    const sans = game.history();
    await page.waitForFunction((n) => document.querySelectorAll('#moves .move.main').length === n, sans.length);
    assert.deepEqual(await moveList(page), sans);
    assert.deepEqual(await page.$$eval('#moves .variation', (v) => v.map((e) => e.textContent.replace(/\s+/g, ' ').trim())),
      ['2… d5 3. exd5 e4 the Falkbeer Counter-Gambit', '18… Qxa1+ 19. Ke2 Bxg1']);
    assert.match(await page.textContent('#moves'), /Bryan's Counter-Gambit/);
    assert.equal(await fen(page), new Chess().fen(), 'an imported game opens at its start');

    // At 1366x768, without scrolling: the whole board, the step buttons
    // under it and the move list beside it.
    const studyIds = ['board', 'step-first', 'step-back', 'step-forward', 'step-last', 'moves', 'info'];
    assert.deepEqual(await inWideView(page, studyIds), allTrue(studyIds), 'all in view at 1366x768');
    const boardSize = await page.evaluate(() => document.getElementById('board').getBoundingClientRect().width);
    assert.ok(boardSize >= 560 && boardSize <= 600, `the board at a good size: ${boardSize} px`);
    // The step buttons walk the game, and are disabled where there is nowhere to go.
    const stepsEnabled = () => page.$$eval('.step-buttons button', (buttons) => buttons.map((b) => !b.disabled));
    assert.deepEqual(await stepsEnabled(), [false, false, true, true], 'at the start: next and last only');
    await page.click('#step-last');
    await page.waitForFunction((w) => document.getElementById('fen').value === w, game.fen());
    assert.deepEqual(await stepsEnabled(), [true, true, false, false], 'at the end: first and previous only');
    await page.click('#step-back');
    const walked = new Chess();
    for (const san of sans.slice(0, -1)) walked.move(san);
    await page.waitForFunction((w) => document.getElementById('fen').value === w, walked.fen());
    assert.deepEqual(await stepsEnabled(), [true, true, true, true]);
    await page.click('#step-first');
    await page.waitForFunction((w) => document.getElementById('fen').value === w, new Chess().fen());
    await page.click('#step-forward');
    await page.click('#step-forward');
    await page.waitForFunction(() => document.getElementById('fen').value === 'rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2');
    await page.click('#step-first');
    await page.waitForFunction((w) => document.getElementById('fen').value === w, new Chess().fen());
    await page.setViewportSize({width: 1100, height: 760});

    // Right through the game, each position against the rules library.
    const replay = new Chess();
    await page.locator('#moves').focus();
    for (const san of sans) {
      await page.keyboard.press('ArrowRight');
      replay.move(san);
      await page.waitForFunction((want) => document.getElementById('fen').value === want, replay.fen());
      if (replay.history().length % 9 === 0 || replay.isCheckmate()) await boardShows(page, replay);
    }
    assert.equal(await page.textContent('#game-status'), 'Checkmate: White wins');
    assert.equal(await page.textContent('#moves .current .san'), 'Be7#');
    for (const [key, want] of [['Home', new Chess().fen()], ['End', replay.fen()], ['ArrowUp', new Chess().fen()], ['ArrowDown', replay.fen()]]) {
      await page.keyboard.press(key);
      await page.waitForFunction((w) => document.getElementById('fen').value === w, want);
    }
    await page.keyboard.press('ArrowLeft');
    replay.undo();
    await page.waitForFunction((w) => document.getElementById('fen').value === w, replay.fen());
    // The board marks the last move and the king in check (after 22. Qf6+),
    // once it draws the pieces.
    await page.keyboard.press('ArrowLeft');
    await page.locator('#board .marker-check').waitFor({state: 'attached'});
    assert.equal(await page.locator('#board .marker-check').count(), 1);
    assert.equal(await page.locator('#board .marker-last-move').count(), 2);

    // Out and back in: the same headers, moves, comments and variations.
    const written = await page.inputValue('#pgn');
    assert.match(written, /^\[Event "London"\]\n\[Site "London ENG"\]\n\[Date "1851\.06\.21"\]\n\[Round "\?"\]\n\[White "Adolf Anderssen"\]/);
    assert.match(written, /\[Annotator "Brix tests"\]/);
    const shape = await listShape(page);
    await importGame(page, written);
    await page.waitForFunction(() => document.getElementById('fen').value.startsWith('rnbqkbnr/pppppppp'));
    assert.equal(await listShape(page), shape);
    assert.equal(await page.inputValue('#pgn'), written);

    // Bad PGN says where, and leaves the game as it was.
    await importGame(page, '1. e4 e5 2. Ke3 Nc6');
    // The text is read in the library's worker: the answer comes a moment later.
    await page.waitForFunction(() => document.getElementById('pgn-error').textContent !== '');
    assert.equal(await page.textContent('#pgn-error'), 'The pasted PGN: Move 2. Ke3 is not legal after 1... e5');
    assert.equal(await listShape(page), shape);
    // A text with two games asks which.
    await importGame(page, `${immortal}\n[White "Morphy"]\n[Black "Duke"]\n\n1. e4 e5 2. Nf3 d6 *\n`);
    await page.locator('#game-picker').waitFor({state: 'visible'});
    assert.deepEqual(await page.$$eval('#game-choice option', (o) => o.map((e) => e.textContent)),
      ['1. Adolf Anderssen – Lionel Kieseritzky (London, 1851.06.21, 1-0)', '2. Morphy – Duke']);
    await page.selectOption('#game-choice', '1');
    await page.click('#load-game');
    await page.waitForFunction(() => document.querySelectorAll('#moves .move.main').length === 4);
    assert.match(await page.inputValue('#pgn'), /\[White "Morphy"\]/);
    // A .pgn file opened through the file picker…
    await page.setInputFiles('#pgn-file', join(repo, 'tests/data/fischer-spassky-1972-6.pgn'));
    await page.waitForFunction(() => document.querySelectorAll('#moves .move.main').length === 81);
    assert.match(await page.inputValue('#pgn'), /\[White "Robert James Fischer"\]/);
    // …and one dropped on the page.
    await page.evaluate((text) => {
      const data = new DataTransfer();
      data.items.add(new File([text], 'immortal.pgn', {type: 'application/x-chess-pgn'}));
      document.querySelector('main').dispatchEvent(new DragEvent('drop', {dataTransfer: data, bubbles: true, cancelable: true}));
    }, immortal);
    await page.waitForFunction(() => document.querySelectorAll('#moves .move.main').length === 45);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('a lichess game: players, clocks and result by the board, its own evaluations until a review, play from here', async () => {
  const {context, page, errors} = await open(servers.isolated.url);
  const text = (selector) => page.$eval(selector, (element) => element.textContent.replace(/\s+/g, ' ').trim());
  const waitText = (selector, want) => page.waitForFunction(([s, w]) =>
    document.querySelector(s).textContent.replace(/\s+/g, ' ').trim() === w, [selector, want]);
  const bar = () => page.$eval('.eval-bar', (e) => [e.getAttribute('aria-label'), e.getAttribute('aria-valuetext')]);
  try {
    await engineReady(page);
    await importGame(page, lichess);
    await page.waitForFunction(() => document.querySelectorAll('#moves .move.main').length === 12);
    // At the start: the players with their ratings (White below, as the
    // board is), no clock yet, and how the game ended.
    assert.equal(await text('#player-top'), 'Black: boris1990 rated 1845');
    assert.equal(await text('#player-bottom'), 'White: Anna_K rated 1712');
    assert.equal(await text('#game-facts'), 'Rated Blitz game · 2024.03.15 · 0-1 · White resigned');
    // The game's own evaluations, at once and said to be the game's.
    assert.deepEqual(await bar(), ['Evaluation from the game\'s PGN', 'No evaluation (from the game\'s PGN)']);
    assert.ok(await page.locator('#review-graph').isVisible(), 'the graph before any review');
    assert.match(await text('#review-graph figcaption'),
      /^Evaluations from the game's PGN\. Evaluation graph of 12 moves, .* White: 0 inaccuracies, 1 mistake, 0 blunders\. Black: 0 inaccuracies, 0 mistakes, 0 blunders\./);
    assert.equal(await text('#review-status'), 'Evaluations from the game\'s PGN: review the game for the page\'s own.');
    assert.equal(await page.locator('#review-graph circle.eval-graph-point').count(), 12);
    // Each side's clock after its last move, as the moves are stepped.
    await page.locator('#moves').focus();
    for (const [top, bottom, score] of [
      ['Black: boris1990 rated 1845', 'White: Anna_K rated 1712 clock 3:00', '+0.18'],
      ['Black: boris1990 rated 1845 clock 3:00', 'White: Anna_K rated 1712 clock 3:00', '+0.22'],
      ['Black: boris1990 rated 1845 clock 3:00', 'White: Anna_K rated 1712 clock 3:01', '+0.15'],
      ['Black: boris1990 rated 1845 clock 2:59', 'White: Anna_K rated 1712 clock 3:01', '+0.20'],
    ]) {
      await page.keyboard.press('ArrowRight');
      await waitText('#player-bottom', bottom);
      assert.equal(await text('#player-top'), top);
      assert.deepEqual(await bar(), ['Evaluation from the game\'s PGN', `${score} (from the game's PGN)`]);
    }
    await page.keyboard.press('End');
    await waitText('#player-top', 'Black: boris1990 rated 1845 clock 2:41');
    assert.equal(await text('#player-bottom'), 'White: Anna_K rated 1712 clock 2:40');
    assert.equal((await bar())[1], 'Mate in 2 for Black (from the game\'s PGN)');
    await page.keyboard.press('e');
    await page.waitForFunction(() => document.getElementById('announce').textContent === 'Evaluation Mate in 2 for Black (from the game\'s PGN)');
    assert.equal(await page.getAttribute('#review-graph [role="slider"]', 'aria-valuetext'), '6… Qxe4+, Mate in 2 for Black');
    await page.keyboard.press('ArrowLeft');
    await waitText('#player-top', 'Black: boris1990 rated 1845 clock 2:44');
    // Flipped, Black is below.
    await page.click('#flip');
    await waitText('#player-bottom', 'Black: boris1990 rated 1845 clock 2:44');
    assert.equal(await text('#player-top'), 'White: Anna_K rated 1712 clock 2:40');
    await page.click('#flip');
    await waitText('#player-bottom', 'White: Anna_K rated 1712 clock 2:40');
    await audit(page, 'imported game with its facts');

    // A review of the page's own replaces the game's evaluations.
    await page.selectOption('#review-limit', 'depth 4');
    await page.selectOption('#review-workers', '1');
    await page.click('#review-start');
    await page.waitForFunction(() => /^Review finished/.test(document.getElementById('review-status').textContent), null, {timeout: 60000});
    assert.equal((await bar())[0], 'Evaluation');
    assert.doesNotMatch((await bar())[1], /PGN/);
    assert.match(await text('#review-graph figcaption'), /^Evaluation graph of 12 moves/);

    // Play from here after 4. Nxe5: Black to move, so the person plays Black
    // against the engine, in a new game; the imported game stays in the library.
    await page.locator('#moves').focus();
    await page.keyboard.press('Home');
    for (let i = 0; i < 7; i++) await page.keyboard.press('ArrowRight');
    const from = new Chess();
    for (const san of ['e4', 'e5', 'Nf3', 'Nc6', 'Bc4', 'Nd4', 'Nxe5']) from.move(san);
    await page.waitForFunction((w) => document.getElementById('fen').value === w, from.fen());
    await page.click('#play-from-here');
    await page.waitForFunction(() => document.querySelectorAll('#moves .move').length === 0);
    assert.equal(await fen(page), from.fen());
    assert.equal(await page.inputValue('#colour'), 'b');
    assert.equal(await text('#player-bottom'), 'Black: You');
    assert.equal(await text('#player-top'), 'White: Brix');
    assert.match(await page.inputValue('#pgn'), new RegExp(`\\[SetUp "1"\\]\\n\\[FEN "${from.fen().replace(/[/]/g, '\\/')}"\\]`));
    assert.equal(await page.getAttribute('.eval-bar', 'aria-label'), 'Evaluation');
    await makeMove(page, {from: 'd8', to: 'g5'});
    await page.waitForFunction(() => document.querySelectorAll('#moves .move.main').length === 2, null, {timeout: 20000});
    await page.waitForFunction(() => document.getElementById('library-count').textContent === '2 games.');
    const rows = await page.$$eval('#library-games tbody tr', (trs) => trs.map((tr) => tr.cells[0].textContent + ' – ' + tr.cells[1].textContent));
    assert.deepEqual(rows.sort(), ['Anna_K – boris1990', 'Brix – You']);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

// Waits, frame by frame, until the board draws `game`'s pieces; the time
// from `since` (performance.now() on the page) to that frame.
const drawnAfter = (page, game, since) => page.evaluate(async ([want, since]) => {
  const shown = () => JSON.stringify([...document.querySelectorAll('#board g[data-piece][data-square]')]
    .map((g) => [g.getAttribute('data-square'), g.getAttribute('data-piece')]).sort());
  const deadline = performance.now() + 5000;
  while (shown() !== want && performance.now() < deadline) await new Promise(requestAnimationFrame);
  return shown() === want ? performance.now() - since : Infinity;
}, [JSON.stringify(Object.entries(expectedPieces(game)).sort()), since]);

test('the board keeps up: thirty quick steps, a jump by a click, and the check ring with its king', async () => {
  const {context, page, errors} = await open(servers.isolated.url);
  try {
    await engineReady(page);
    await importGame(page, immortal);
    await page.waitForFunction(() => document.querySelectorAll('#moves .move.main').length === 45);
    const sans = new Chess();
    sans.loadPgn(immortal);
    const at = (ply) => {
      const game = new Chess();
      for (const san of sans.history().slice(0, ply)) game.move(san);
      return game;
    };
    await page.evaluate(() => document.addEventListener('keydown', () => (window.lastKey = performance.now()), true));
    await page.locator('#moves').focus();
    for (let i = 0; i < 30; i++) await page.keyboard.press('ArrowRight');
    const steps = await drawnAfter(page, at(30), await page.evaluate(() => window.lastKey));
    console.log(`# thirty quick steps: the final position drawn ${steps.toFixed(0)} ms after the last key`);
    assert.ok(steps < 300, `thirty quick steps drawn ${steps} ms after the last key`);
    assert.equal(await fen(page), at(30).fen());
    const last = at(30).history({verbose: true}).pop();
    const squares = (kind) => page.$$eval(`#board .marker-${kind}`, (marks) => marks.map((m) => m.parentNode.getAttribute('data-square')).sort());
    assert.deepEqual(await squares('last-move'), [last.from, last.to].sort(), 'the last move marked is the last step\'s');
    // A jump by a click on the move list: the board has the position in the
    // frame the FEN box has it.
    const jump = await page.evaluate(async () => {
      document.querySelectorAll('#moves .move.main')[39].click();
      const clicked = performance.now();
      await new Promise(requestAnimationFrame);
      return clicked;
    });
    const jumped = await drawnAfter(page, at(40), jump);
    console.log(`# a jump of ten moves by a click: drawn ${jumped.toFixed(0)} ms after the click`);
    // An animated jump took 209 ms; a loaded machine may take some frames more.
    assert.ok(jumped < 150, `a jump drawn ${jumped} ms after the click`);
    // One step into check (22. Qf6+) may move the queen, but the check ring
    // never shows before the pieces it belongs to.
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('ArrowRight');
    await page.waitForFunction((w) => document.getElementById('fen').value === w, at(42).fen());
    await drawnAfter(page, at(42), 0);
    const ahead = await page.evaluate(async (want) => {
      const shown = () => JSON.stringify([...document.querySelectorAll('#board g[data-piece][data-square]')]
        .map((g) => [g.getAttribute('data-square'), g.getAttribute('data-piece')]).sort());
      let early = 0;
      let seen = false;
      document.getElementById('moves').dispatchEvent(new KeyboardEvent('keydown', {key: 'ArrowRight', bubbles: true}));
      for (let frame = 0; frame < 60 && !seen; frame++) {
        await new Promise(requestAnimationFrame);
        if (document.querySelector('#board .marker-check')) {
          seen = true;
          if (shown() !== want) early++;
        }
      }
      return {early, seen};
    }, JSON.stringify(Object.entries(expectedPieces(at(43))).sort()));
    assert.deepEqual(ahead, {early: 0, seen: true}, 'the check ring comes with the queen that gives check');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('forgiving input: 0-0, nf3 and ♘f3 in a PGN and in the move box, a FEN without counters, Chess960 refused by name', async () => {
  const {context, page, errors} = await open(servers.isolated.url);
  try {
    await engineReady(page);
    await page.waitForFunction(() => document.getElementById('game-status').textContent === 'Your move');
    assert.equal((await page.innerText('body')).match(/Your move/g).length, 1, '"Your move" once');
    await page.evaluate(() => window.scrollTo(0, document.body.scrollHeight));
    await importGame(page, '1. e4 e5 2. nf3 ♞c6 3. ♗b5 a6 4. bxc6 dxc6 5. 0-0 *');
    await page.waitForFunction(() => document.querySelectorAll('#moves .move.main').length === 9);
    assert.deepEqual(await moveList(page), ['e4', 'e5', 'Nf3', 'Nc6', 'Bb5', 'a6', 'Bxc6', 'dxc6', 'O-O']);
    assert.ok(await page.evaluate(() => {
      const box = document.getElementById('board').getBoundingClientRect();
      return box.top >= 0 && box.bottom <= innerHeight;
    }), 'the board in view after the import');
    const chess960 = '[Variant "Chess960"]\n[SetUp "1"]\n[FEN "bqnrkrnb/pppppppp/8/8/8/8/PPPPPPPP/BQNRKRNB w KQkq - 0 1"]\n\n1. e4 *';
    await importGame(page, chess960);
    await page.waitForFunction(() => document.getElementById('pgn-error').textContent !== '');
    assert.equal(await page.textContent('#pgn-error'), 'The pasted PGN: This game is Chess960: only standard chess can be read here');
    assert.equal((await moveList(page)).length, 9, 'the game on the page stays');
    // A FEN without its move counters, then castling and a lowercase rook typed.
    await page.fill('#fen', 'r3k2r/8/8/8/8/8/8/R3K2R w KQkq -');
    await page.press('#fen', 'Enter');
    await page.waitForFunction(() => document.getElementById('fen').value === 'r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1');
    await page.fill('#move-input', 'Kd3');
    await page.press('#move-input', 'Enter');
    assert.equal(await page.textContent('#move-error'), 'Kd3 is not a legal move here');
    await page.press('#move-input', 'Backspace');
    assert.equal(await page.textContent('#move-error'), '', 'the error goes as the text changes');
    for (const [typed, want] of [['0-0', 'r3k2r/8/8/8/8/8/8/R4RK1 b kq - 1 1'], ['rd8', '3rk2r/8/8/8/8/8/8/R4RK1 w k - 2 2']]) {
      await page.fill('#move-input', typed);
      await page.press('#move-input', 'Enter');
      await page.waitForFunction((w) => document.getElementById('fen').value === w, want);
    }
    assert.deepEqual(await moveList(page), ['O-O', 'Rd8']);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('your notes: comments, glyphs, arrows and circles by mouse and keys, in the PGN and read back; an imported game\'s drawn', async () => {
  const {context, page, errors} = await open(servers.isolated.url);
  // The PGN box's text on one line, and a wait until it matches.
  const pgn = async () => (await page.inputValue('#pgn')).replace(/\s+/g, ' ');
  const untilPgn = (pattern) => page.waitForFunction((source) =>
    new RegExp(source).test(document.getElementById('pgn').value.replace(/\s+/g, ' ')), pattern.source);
  // The person's drawings on the board, as "colour code + squares" (Gg8f6, Re5).
  const drawn = () => page.evaluate(() => {
    const colour = (element, prefix) => [...element.classList].find((c) => c.startsWith(prefix)).slice(prefix.length)[0].toUpperCase();
    const arrows = [...document.querySelectorAll('#board .arrow-drawn')].map((a) => colour(a, 'arrow-drawn-') + a.dataset.arrow);
    const circles = [...document.querySelectorAll('#board .marker-drawn')].map((m) => colour(m, 'marker-drawn-') +
      m.closest('[data-square]').dataset.square);
    return [...arrows, ...circles].sort();
  });
  const untilDrawn = async (want) => {
    await page.waitForFunction((w) => document.querySelectorAll('#board .arrow-drawn, #board .marker-drawn').length === w.length, want);
    assert.deepEqual(await drawn(), [...want].sort());
  };
  const square = async (name) => {
    const box = await page.locator(`#board rect[data-square="${name}"]`).boundingBox();
    return {x: box.x + box.width / 2, y: box.y + box.height / 2};
  };
  // A right-click on a square (a circle) or a right-button drag (an arrow), with modifier keys held.
  const draw = async (from, to = from, keys = []) => {
    for (const key of keys) await page.keyboard.down(key);
    const a = await square(from);
    const b = await square(to);
    await page.mouse.move(a.x, a.y);
    await page.mouse.down({button: 'right'});
    await page.mouse.move(b.x, b.y, {steps: 3});
    await page.mouse.up({button: 'right'});
    for (const key of keys.reverse()) await page.keyboard.up(key);
  };
  try {
    await engineReady(page);
    await importGame(page, '[White "A"]\n[Black "B"]\n\n{ [%cal Gg1f3] [%csl Rd4] Before the start } 1. e4 ' +
      '{ [%cal Ge2e4,Rd7d5,Bb1c3,Xz9a1] [%csl Yd5,Gf7] } 1... e5 2. Nf3 *');
    await page.waitForFunction(() => document.querySelectorAll('#moves .move.main').length === 3);
    await untilDrawn(['Gg1f3', 'Rd4']);
    await page.locator('#moves').focus();
    await page.keyboard.press('ArrowRight');
    await untilDrawn(['Ge2e4', 'Rd7d5', 'Bb1c3', 'Yd5', 'Gf7']);
    assert.match(await pgn(), /1\. e4 \{ \[%cal Ge2e4,Rd7d5,Bb1c3\] \[%csl Yd5,Gf7\] \}/, 'the bad code left out');

    // By mouse on 1... e5: an arrow, a red circle (Shift), drawn again to take it away, a yellow one (Shift+Alt).
    await page.keyboard.press('ArrowRight');
    await untilDrawn([]);
    await draw('g8', 'f6');
    await draw('e5', 'e5', ['Shift']);
    await draw('d4', 'd4', ['Shift', 'Alt']);
    await draw('c5', 'c5', ['Alt']);
    await untilDrawn(['Gg8f6', 'Re5', 'Yd4', 'Bc5']);
    await draw('c5', 'c5', ['Alt']);
    await draw('e5', 'e5');
    await untilDrawn(['Gg8f6', 'Ge5', 'Yd4']);
    await untilPgn(/1\.\.\. e5 \{ \[%cal Gg8f6\] \[%csl Yd4,Ge5\] \}/);
    // A glyph by its button, then by keys: 1 (!) replaces !?, 1 again takes it off, 2 (?) stays.
    await page.click('#notes button[aria-label="Interesting move (!?)"]');
    await untilPgn(/1\.\.\. e5 \$5 \{/);
    assert.equal(await page.getAttribute('#notes button[aria-label="Interesting move (!?)"]', 'aria-pressed'), 'true');
    await page.locator('#moves').focus();
    await page.keyboard.press('1');
    await untilPgn(/1\.\.\. e5 \$1 \{/);
    await page.keyboard.press('1');
    await untilPgn(/1\.\.\. e5 \{/);
    await page.keyboard.press('2');
    await untilPgn(/1\.\.\. e5 \$2 \{/);
    assert.equal(await page.textContent('#moves .current .glyph'), '?');
    // A comment by the key c, typed; Escape goes back to the moves.
    await page.keyboard.press('c');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'comment');
    await page.keyboard.type('Solid.');
    await untilPgn(/1\.\.\. e5 \$2 \{ \[%cal Gg8f6\] \[%csl Yd4,Ge5\] Solid\. \}/);
    await page.keyboard.press('Escape');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'moves');
    // A position glyph from the menu of a move by a right-click, and one from the keyboard's menu (Shift+F10).
    await page.locator('#moves .move.main').nth(2).click({button: 'right'});
    await page.locator('.glyph-menu').waitFor();
    await page.click('.glyph-menu [aria-label="White is slightly better (+=)"]');
    await untilPgn(/2\. Nf3 \$14 \*/);
    assert.equal(await page.locator('.glyph-menu').count(), 0, 'the menu closes');
    await page.locator('#moves').focus();
    await page.keyboard.press('Shift+F10');
    await page.locator('.glyph-menu').waitFor();
    assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Comment…');
    assert.ok(await page.$eval('#notes details', (box) => box.open));
    await audit(page, 'comment box and glyph menu open');
    await page.keyboard.press('End');
    await page.keyboard.press('Enter');
    await untilPgn(/1\.\.\. e5 \$2 \$140 \{/);
    // Arrows and circles typed as codes, a bad one named; x clears those of a move.
    await page.keyboard.press('ArrowLeft');
    await untilDrawn(['Ge2e4', 'Rd7d5', 'Bb1c3', 'Yd5', 'Gf7']);
    await page.keyboard.press('x');
    await untilDrawn([]);
    await page.fill('#shapes', 'Bc1f4 Ra2 Zz9');
    await page.press('#shapes', 'Tab');
    await untilDrawn(['Bc1f4', 'Ra2']);
    assert.equal(await page.textContent('#shapes-error'), 'Not an arrow or a circle: Zz9');
    // The comment before the first move, by mouse.
    await page.keyboard.press('Home');
    await page.waitForFunction(() => /before the first move/.test(document.querySelector('label[for="comment"]').textContent));
    await page.fill('#comment', 'Before the start, in two words');
    await page.click('#moves-title');
    await untilPgn(/\[Result "\*"\] \{ \[%cal Gg1f3\] \[%csl Rd4\] Before the start, in two words \} 1\. e4 \{ \[%cal Bc1f4\] \[%csl Ra2\] \}/);
    const text = await page.inputValue('#pgn');
    assert.match(await pgn(), /1\. e4 \{ \[%cal Bc1f4\] \[%csl Ra2\] \} 1\.\.\. e5 \$2 \$140 \{ \[%cal Gg8f6\] \[%csl Yd4,Ge5\] Solid\. \} 2\. Nf3 \$14 \*/);

    // The PGN read back: the same text again (and the game before it saved as it was).
    await importGame(page, text);
    await page.waitForFunction((t) => document.getElementById('pgn').value === t && document.querySelectorAll('#moves .move').length === 3, text);
    await untilDrawn(['Gg1f3', 'Rd4']);
    // Kept by the library: after a reload, both games open with it all.
    await page.reload();
    await page.waitForFunction((t) => document.getElementById('pgn').value === t, text);
    await untilDrawn(['Gg1f3', 'Rd4']);
    const rows = page.locator('#library-games tbody tr');
    await page.waitForFunction(() => document.querySelectorAll('#library-games tbody tr').length === 2);
    for (const row of [0, 1]) {
      await page.evaluate(() => (document.getElementById('pgn').value = ''));
      await rows.nth(row).locator('button', {hasText: 'Open'}).click();
      await page.waitForFunction((t) => document.getElementById('pgn').value === t, text);
    }
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('a variation played from an earlier move and deleted, a typed move, and the engine on the board', async () => {
  const {context, page, errors} = await open(servers.isolated.url);
  try {
    await engineReady(page);
    await importGame(page, immortal);
    await page.waitForFunction(() => document.querySelectorAll('#moves .move.main').length === 45);
    const shape = await listShape(page);
    // To 2... exf4, then 3. Nf3 on the board: a variation beside 3. Bc4.
    await page.locator('#moves .move.main').nth(3).click();
    const kingsGambit = new Chess();
    for (const san of ['e4', 'e5', 'f4', 'exf4']) kingsGambit.move(san);
    await page.waitForFunction((w) => document.getElementById('fen').value === w, kingsGambit.fen());
    const nf3 = kingsGambit.move('Nf3');
    await makeMove(page, nf3, false);
    await page.waitForFunction((w) => document.getElementById('fen').value === w, kingsGambit.fen());
    assert.equal(await page.textContent('#moves .current .san'), 'Nf3');
    assert.equal(await page.locator('#moves .current.main').count(), 0, 'the move is not in the main line');
    assert.deepEqual((await moveList(page)).length, 45, 'the main line is kept');
    assert.match((await page.inputValue('#pgn')).replace(/\s+/g, ' '), /2\. f4 exf4 \(2\.\.\. d5 3\. exd5 e4 \{ the Falkbeer Counter-Gambit \}\) 3\. Bc4 \(3\. Nf3\) 3\.\.\. Qh4\+/);
    await page.click('#delete-move');
    await page.waitForFunction(() => !document.getElementById('moves').textContent.includes('Nf3)'));
    assert.equal(await listShape(page), shape);
    kingsGambit.undo();
    assert.equal(await fen(page), kingsGambit.fen());

    // A typed move: an illegal one is refused, a legal one (UCI) played.
    await page.keyboard.press('m');
    await page.keyboard.type('Ke3');
    await page.keyboard.press('Enter');
    assert.equal(await page.textContent('#move-error'), 'Ke3 is not a legal move here');
    await page.fill('#move-input', 'g1f3');
    await page.keyboard.press('Enter');
    kingsGambit.move('Nf3');
    await page.waitForFunction((w) => document.getElementById('fen').value === w, kingsGambit.fen());

    // The analysis: the bar, the arrow of the best move, and its line clickable.
    await page.locator('#moves').focus();
    await page.keyboard.press('l');
    await page.waitForFunction(() => Number(document.getElementById('info-depth').textContent) >= 4, null, {timeout: 30000});
    const bar = await page.getAttribute('#eval-bar [role="meter"]', 'aria-valuetext');
    assert.match(bar, /^([+−]?\d+\.\d\d|Mate in \d+ for (White|Black))$/);
    const arrow = await page.getAttribute('#board .arrow', 'data-arrow');
    const pvButtons = page.locator('#info-pv button');
    assert.ok(await pvButtons.count() >= 2);
    const first = await pvButtons.nth(0).textContent();
    const probe = new Chess(kingsGambit.fen());
    const best = probe.move(first);
    assert.equal(best.from + best.to, arrow, `the arrow ${arrow} is the line's first move ${first}`);
    await page.keyboard.press('e');
    await page.waitForFunction(() => /^Evaluation (minus )?[+\d]|^Evaluation Mate/.test(document.getElementById('announce').textContent));
    await page.evaluate(() => window.scrollTo(0, 0));
    await page.screenshot({path: join(shots, 'analysis.png')});
    await audit(page, 'analysis');
    const second = await pvButtons.nth(1).textContent();
    await pvButtons.nth(1).click();
    probe.load(kingsGambit.fen());
    probe.move(first);
    probe.move(second);
    await page.waitForFunction((w) => document.getElementById('fen').value === w, probe.fen());
    assert.equal(await page.textContent('#moves .current .san'), second);
    // Moves walked fast while the analysis runs, then Stop: nothing searches on.
    await page.locator('#moves').focus();
    for (let i = 0; i < 4; i++) await page.keyboard.press('ArrowLeft');
    await page.keyboard.press('ArrowRight');
    await page.waitForFunction(() => Number(document.getElementById('info-depth').textContent) >= 2, null, {timeout: 30000});
    await page.click('#stop');
    await page.waitForFunction(() => document.getElementById('engine-status').textContent === 'Engine ready');
    const depth = await page.textContent('#info-depth');
    await page.waitForTimeout(700);
    assert.equal(await page.textContent('#info-depth'), depth, 'no info after the stop');
    assert.equal(await page.isDisabled('#stop'), true);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('a review of the game to its end: marks, graph, next mistake and the PGN', async () => {
  const {context, page, errors} = await open(servers.isolated.url);
  try {
    await engineReady(page);
    await importGame(page, immortal);
    await page.waitForFunction(() => document.querySelectorAll('#moves .move.main').length === 45);
    await page.selectOption('#review-limit', 'depth 4');
    await page.selectOption('#review-workers', '2');
    await page.click('#review-start');
    // The game can be walked while the review runs, and the position shown
    // analysed by the page's own engine.
    await page.locator('#moves').focus();
    const walk = new Chess();
    for (const san of ['e4', 'e5', 'f4']) {
      await page.keyboard.press('ArrowRight');
      walk.move(san);
    }
    await page.waitForFunction((w) => document.getElementById('fen').value === w, walk.fen());
    await page.waitForFunction(() => /^Reviewing .* on 2 engines/.test(document.getElementById('review-status').textContent));
    await page.click('#analyse');
    await page.waitForFunction(() => Number(document.getElementById('info-depth').textContent) >= 3, null, {timeout: 30000});
    assert.match(await page.textContent('#review-status'), /^Reviewing/, 'the analysis ran during the review');
    await page.click('#stop');
    await page.waitForFunction(() => /^Review finished/.test(document.getElementById('review-status').textContent), null, {timeout: 120000});
    const status = await page.textContent('#review-status');
    console.log(`# ${status}`);
    assert.equal(await page.getAttribute('#review-progress', 'value'), '46');
    // Marks in the move list agree with the counts.
    const figures = await page.$$eval('#review-figures tbody tr', (rows) => rows.map((r) => [...r.cells].slice(1).map((c) => c.textContent)));
    const counted = figures.reduce((sum, row) => sum + Number(row[0]) + Number(row[1]) + Number(row[2]), 0);
    const marked = await page.$$eval('#moves .move.main[data-mark]', (moves) => moves.map((m) => m.dataset.mark));
    assert.equal(marked.length, counted);
    assert.ok(marked.length > 0, 'a game with a queen and two rooks given away has marked moves');
    for (const row of figures) assert.match(row[3], /^\d+%$/);
    // One point per move on the graph; a click on one selects its move.
    assert.equal(await page.locator('.eval-graph-point').count(), 45);
    const point = page.locator('.eval-graph-point[data-ply="20"]');
    await point.scrollIntoViewIfNeeded();
    const box = await point.boundingBox();
    await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
    const at20 = new Chess();
    at20.loadPgn(immortal);
    while (at20.history().length > 20) at20.undo();
    await page.waitForFunction((w) => document.getElementById('fen').value === w, at20.fen());
    await page.waitForFunction(() => document.querySelector('.eval-graph-plot').getAttribute('aria-valuenow') === '20');
    // Next mistake goes to a marked move.
    await page.click('#review-next');
    await page.waitForFunction(() => document.querySelector('#moves .current')?.dataset.mark);
    const kind = await page.getAttribute('#moves .current', 'data-mark');
    await page.locator(`#board .marker-${kind}`).waitFor({state: 'attached'});
    assert.equal(await page.locator(`#board .marker-${kind}`).count(), 1, 'the mark is on the board too');
    assert.ok(await page.getAttribute('#board .arrow', 'data-arrow'), 'the reviewed best move is shown');
    // The review in the PGN: an eval on each move, a NAG on each mark.
    const pgnText = await page.inputValue('#pgn');
    const pgn = pgnText.replace(/\s+/g, ' ');
    assert.equal((pgn.match(/\[%eval (#?-?\d+(\.\d+)?)\]/g) || []).length, 45);
    assert.equal((pgn.match(/ \$[246]\b/g) || []).length, marked.length);
    // The same PGN, best lines and all, as brix-annotate writes on one
    // engine of the package: the pool's figures are one engine's.
    assert.match(pgn, /(Inaccuracy|Mistake|Blunder)\. \S+ was best\. \} \(/);
    const npm = resolve(process.env.BRIX_ENGINE_NPM_DIR || join(repo, 'build-wasm/npm'));
    const annotated = execFileSync(process.execPath, [join(npm, 'bin/brix-annotate.mjs'), '--depth', '4', '--jobs', '1'],
      {input: immortal, encoding: 'utf8', timeout: 300000});
    assert.equal(pgnText + '\n', annotated);
    // The study layout at 1366x768 with the review done (the README's
    // picture): the review's figures and graph in view with the board and
    // the moves; then the review at a narrower width.
    const reviewIds = ['board', 'step-last', 'moves', 'info', 'review-figures', 'review-graph'];
    assert.deepEqual(await inWideView(page, reviewIds), allTrue(reviewIds), 'the review in view at 1366x768');
    await page.screenshot({path: join(shots, 'wide.png')});
    if (process.env.BRIX_WEB_DOC_SHOT) await page.screenshot({path: process.env.BRIX_WEB_DOC_SHOT});
    await page.setViewportSize({width: 1280, height: 980});
    await page.evaluate(() => document.getElementById('review').scrollIntoView({block: 'end'}));
    await page.screenshot({path: join(shots, 'review.png')});
    await audit(page, 'review');
    // The shortcuts dialog.
    await page.locator('#moves').focus();
    await page.keyboard.press('?');
    assert.equal(await page.locator('#shortcuts').isVisible(), true);
    assert.ok(await page.locator('#shortcuts tbody tr').count() >= 10);
    await page.keyboard.press('Escape');
    assert.equal(await page.locator('#shortcuts').isVisible(), false);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('Analyse pressed while the engine is choosing its move, then Stop: nothing searches on', async () => {
  const {context, page, errors} = await open(servers.isolated.url);
  try {
    await engineReady(page);
    await page.selectOption('#strength', 'depth 8');
    const game = new Chess();
    await makeMove(page, game.move('e4'), false);
    await page.waitForFunction(() => document.getElementById('engine-status').textContent === 'The engine is thinking…');
    await page.click('#analyse');
    await page.click('#analyse').catch(() => {}); // disabled by now, or a second press
    await page.waitForFunction(() => Number(document.getElementById('info-depth').textContent) >= 3, null, {timeout: 30000});
    assert.equal(await page.textContent('#game-status'), 'Analysis: Black to move', "the engine's move was given up");
    assert.deepEqual(await moveList(page), ['e4']);
    await page.click('#stop');
    await page.waitForFunction(() => document.getElementById('engine-status').textContent === 'Engine ready');
    const depth = await page.textContent('#info-depth');
    await page.waitForTimeout(1000);
    assert.equal(await page.textContent('#info-depth'), depth, 'no info after the stop');
    assert.deepEqual(await moveList(page), ['e4'], 'no move arrives after the stop');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
