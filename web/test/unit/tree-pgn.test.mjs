// SPDX-License-Identifier: GPL-3.0-or-later
// The game tree and its PGN: a real game with a comment and variations reads
// in, writes out and reads back to the same tree; variations are made,
// promoted and deleted; bad PGN is named where it fails.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {Chess} from 'chess.js';
import {GameTree} from '../../src/tree.js';
import {gameEnd, newTree} from '../../src/game.js';
import {exportPgn, importPgn, readGames, gameTitle, PgnError} from '../../src/pgn.js';
import {normaliseFen, normaliseSan, sanReadings} from '../../src/lenient.js';
import {annotate} from '../../src/annotate.js';
import {parseArrows, parseCircles, toggleGlyph, withShapes} from '../../src/annotations.js';
import {splitGames} from '../../src/pgn-split.js';
import {stepTargets} from '../../src/study-controls.js';
import {JUDGEMENTS} from '../../src/winning.js';

const immortal = readFileSync(new URL('../../../tests/data/immortal-game.pgn', import.meta.url), 'utf8');

// The tree as nested text: "e4 e5 f4 exf4 (d5 exd5 e4) Bc4 …", comments and NAGs included.
function shape(tree, from = tree.root) {
  const words = [];
  for (let at = from; at.children.length; at = at.children[0]) {
    const [main, ...variations] = at.children;
    const word = (node) => [node.move.san, ...node.nags.map((n) => `$${n}`), node.comment && `{${node.comment}}`,
      node.evalText && `[${node.evalText}]`].filter(Boolean).join(' ');
    words.push(word(main));
    for (const v of variations) words.push(`(${[word(v), shape(tree, v)].filter(Boolean).join(' ')})`);
  }
  return words.join(' ');
}

test('a real game reads in with its headers, comments and variations, and every position is legal', () => {
  const tree = importPgn(immortal);
  assert.deepEqual(tree.headers.map(([name]) => name), ['Event', 'Site', 'Date', 'Round', 'White', 'Black', 'Result', 'Annotator']);
  assert.equal(tree.header('Date'), '1851.06.21');
  const main = tree.mainLine();
  assert.equal(main.length, 45);
  const chess = new Chess();
  for (const node of main) {
    chess.move(node.move.san);
    assert.equal(node.fen, chess.fen());
  }
  assert.ok(chess.isCheckmate());
  assert.equal(main[7].comment, "Bryan's Counter-Gambit");
  const second = main[2].children; // after 2. f4: exf4 and the variation 2... d5
  assert.deepEqual(second.map((n) => n.move.san), ['exf4', 'd5']);
  assert.deepEqual(tree.continuation(second[1]).map((n) => n.move.san), ['exd5', 'e4']);
  assert.equal(tree.lineEnd(second[1]).comment, 'the Falkbeer Counter-Gambit');
  assert.equal(tree.isMainLine(second[1]), false);
  assert.equal(tree.isMainLine(main[44]), true);
});

test('PGN written out reads back to the same tree, headers unchanged', () => {
  const tree = importPgn(immortal);
  tree.mainLine()[10].nags = [6];
  tree.mainLine()[10].evalText = '-1.25';
  tree.root.comment = 'the Immortal Game';
  const text = exportPgn(tree);
  assert.match(text, /^\[Event "London"\]\n\[Site "London ENG"\]\n\[Date "1851.06.21"\]/);
  const flat = text.replace(/\s+/g, ' ');
  assert.match(flat, /\(2\.\.\. d5 3\. exd5 e4 \{ the Falkbeer Counter-Gambit \}\) 3\. Bc4/);
  assert.match(flat, /6\. Nf3 \$6 \{ \[%eval -1\.25\] \}/);
  assert.ok(text.split('\n').every((line) => line.length <= 80));
  const again = importPgn(text);
  assert.deepEqual(again.headers, tree.headers);
  assert.equal(shape(again), shape(tree));
  assert.equal(again.root.comment, 'the Immortal Game');
  assert.equal(exportPgn(again), text);
});

test('a SetUp/FEN start, escaped tags, a black first move and several games', () => {
  const fen = 'rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1';
  const text = `[Event "A \\"quoted\\" event"]\n[SetUp "1"]\n[FEN "${fen}"]\n\n1... c5 {Sicilian} 2. Nf3 d6 *\n\n` +
    `[White "Morphy"]\n[Black "Duke"]\n[Date "1858.??.??"]\n[Result "1-0"]\n\n1. e4 e5 1-0\n`;
  const games = readGames(text);
  assert.equal(games.length, 2);
  assert.equal(gameTitle(games[1], 1), '2. Morphy – Duke (1858.??.??, 1-0)');
  const tree = importPgn(text, 0);
  assert.equal(tree.startFen, fen);
  assert.equal(tree.header('Event'), 'A "quoted" event');
  assert.equal(shape(tree), 'c5 {Sicilian} Nf3 d6');
  const out = exportPgn(tree);
  assert.match(out, /^\[Event "A \\"quoted\\" event"\]/);
  assert.match(out, /\n\n1\.\.\. c5 \{ Sicilian \} 2\. Nf3 d6 \*\n$/);
  assert.equal(shape(importPgn(out)), shape(tree));
  assert.equal(importPgn(text, 1).mainLine().length, 2);
  assert.throws(() => importPgn(text, 2), /There is no game 3: the text holds 2/);
});

const chess960 = 'bqnrkrnb/pppppppp/8/8/8/8/PPPPPPPP/BQNRKRNB w KQkq';

test('moves and FENs as people write them: zeros, lowercase and figurine pieces, no move counters', () => {
  for (const [typed, san] of [['nf3', 'Nf3'], ['♘f3', 'Nf3'], ['♞xe5+', 'Nxe5+'], ['0-0', 'O-O'], ['0-0-0+', 'O-O-O+'],
    ['o-o!?', 'O-O!?'], ['rad1', 'Rad1'], ['bb5', 'Bb5'], ['bxe5', 'Bxe5'], ['bxc3', 'bxc3'], ['b4', 'b4'],
    ['bxa8=q', 'bxa8=Q'], ['♙e4', 'e4'], ['e8=♕', 'e8=Q'], ['b1c3', 'b1c3'], ['Z0', 'Z0']]) {
    assert.equal(normaliseSan(typed), san, typed);
  }
  assert.deepEqual(sanReadings(' bxc3+ '), ['bxc3+', 'Bxc3+'], "a b-pawn's capture first, then the bishop's");
  assert.equal(normaliseFen(' 8/8/8/8/8/8/8/K6k w - - '), '8/8/8/8/8/8/8/K6k w - - 0 1');
  assert.equal(normaliseFen('8/8/8/8/8/8/8/K6k b - - 3 40'), '8/8/8/8/8/8/8/K6k b - - 3 40');
  // 4... bxc3+ is the bishop's (no black pawn takes on c3), 5. bxc3 the pawn's.
  const written = '1. d4 ♘f6 2. c4 e6 3. nc3 bb4 4. a3 bxc3+ 5. bxc3 0-0 6. e3 {nf3 and 0-0 in a comment} d6 ' +
    '(6... ♞e4 7. ♕c2) 7. ♗d3 e5 8. ♘e2 ♞c6 9. 0-0 *';
  const strict = '1. d4 Nf6 2. c4 e6 3. Nc3 Bb4 4. a3 Bxc3+ 5. bxc3 O-O 6. e3 {nf3 and 0-0 in a comment} d6 ' +
    '(6... Ne4 7. Qc2) 7. Bd3 e5 8. Ne2 Nc6 9. O-O *';
  assert.equal(shape(importPgn(written)), shape(importPgn(strict)));
  assert.equal(importPgn(written).mainLine()[10].comment, 'nf3 and 0-0 in a comment');
  const fen = 'rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq -';
  assert.equal(importPgn(`[SetUp "1"]\n[FEN "${fen}"]\n\n1... c5 *`).startFen, `${fen} 0 1`);
});

test('bad PGN is named where it fails', () => {
  const cases = [
    ['1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. Bxc6 dxc6 5. O-O', null], // reads
    ['1. e4 e5 2. Ke3', /^Move 2\. Ke3 is not legal after 1\.\.\. e5$/],
    ['1. e4 e5 (1... Nf3) 2. d4', /^Move 1\.\.\. Nf3 is not legal after 1\. e4, in a variation$/],
    ['1. e5', /^Move 1\. e5 is not legal from the start position$/],
    ['1. e4 e5 2. Nf3 (2. f4 exf4', /^Not PGN: line 1, column 28: the text ends too early/],
    ['[White "x"]\n\n1. e4 %%% e5', /^Not PGN: line 3, column 7: "%" is not expected there/],
    ['', /^Not PGN: no game found/],
    ['[FEN "8/8/8/8/8/8/8/8 w - - 0 1"]\n[SetUp "1"]\n\n*', /^The FEN header is not a position: /],
    ['1. e4 e5 2. O-O', /^Move 2\. O-O is not legal after 1\.\.\. e5$/],
    // Other variants are named, by their header or by Chess960's castling.
    [`[Variant "Chess960"]\n[SetUp "1"]\n[FEN "${chess960} - 0 1"]\n\n1. e4 *`, /^This game is Chess960: only standard chess/],
    ['[Variant "Crazyhouse"]\n\n1. e4 d5 2. exd5 Qxd5 3. N@f3 *', /^This game is Crazyhouse: only standard chess/],
    [`[SetUp "1"]\n[FEN "${chess960} - 0 1"]\n\n1. e4 *`, /^This game is Chess960: only/],
    ['[SetUp "1"]\n[FEN "4k3/8/8/8/8/8/8/5KR1 w - - 0 1"]\n\n1. O-O *',
      /^Move 1\. O-O castles with the king or rook off its usual square, as in Chess960: only standard chess/],
  ];
  for (const [text, error] of cases) {
    if (!error) {
      assert.equal(importPgn(text).mainLine().length, 9);
      continue;
    }
    assert.throws(() => importPgn(text), (e) => e instanceof PgnError && error.test(e.message), text);
  }
});

test('moves played from an earlier position become variations, promoted and deleted', () => {
  const tree = new GameTree();
  let at = tree.root;
  for (const san of ['e4', 'e5', 'Nf3', 'Nc6']) at = tree.play(at, san);
  const e4 = tree.mainLine()[0];
  assert.equal(tree.play(e4, 'e7e5'), e4.children[0], 'a move already there is not added twice');
  const c5 = tree.play(e4, 'c5');
  const nf3 = tree.play(c5, {from: 'g1', to: 'f3'});
  assert.deepEqual(e4.children.map((n) => n.move.san), ['e5', 'c5']);
  assert.equal(shape(tree), 'e4 e5 (c5 Nf3) Nf3 Nc6');
  assert.throws(() => tree.play(nf3, 'Ke2'), /not a legal move/);
  const d6 = tree.play(nf3, 'd6');
  const sub = tree.play(nf3, 'Nc6');
  tree.promote(sub);
  assert.equal(shape(tree), 'e4 e5 (c5 Nf3 Nc6 (d6)) Nf3 Nc6', 'one level up');
  tree.promote(d6, true);
  assert.equal(shape(tree), 'e4 c5 (e5 Nf3 Nc6) Nf3 d6 (Nc6)', 'up to the main line');
  assert.deepEqual(tree.uciMoves(d6), ['e2e4', 'c7c5', 'g1f3', 'd7d6']);
  // The step buttons' targets: null where there is nowhere to go; in a
  // variation, forward and last stay in it.
  const san = (targets) => Object.fromEntries(Object.entries(targets).map(([k, n]) => [k, n && (n.move?.san ?? 'start')]));
  assert.deepEqual(san(stepTargets(tree, tree.root)), {start: null, back: null, forward: 'e4', end: 'd6'});
  const e5 = e4.children[1];
  assert.deepEqual(san(stepTargets(tree, e5)), {start: 'start', back: 'e4', forward: 'Nf3', end: 'Nc6'});
  assert.equal(stepTargets(tree, e5).end, e5.children[0].children[0]);
  assert.deepEqual(san(stepTargets(tree, d6)), {start: 'start', back: 'Nf3', forward: null, end: null});
  assert.equal(tree.delete(c5), e4);
  assert.equal(shape(tree), 'e4 e5 Nf3 Nc6');
  assert.equal(tree.byId(d6.id), undefined);
  assert.throws(() => tree.delete(tree.root));
});

test('a game ends by repetition along the line played, not along the main line', () => {
  const tree = newTree(undefined, true, 'w');
  let at = tree.root;
  const shuffle = ['Nf3', 'Nf6', 'Ng1', 'Ng8'];
  for (const san of ['e4', 'e5']) at = tree.play(at, san);
  const branch = at;
  for (const san of [...shuffle, ...shuffle]) at = tree.play(at, san);
  assert.equal(gameEnd(tree, at).text, 'Draw by threefold repetition');
  assert.equal(gameEnd(tree, at.parent), null);
  // The same moves as a variation after the main line went on elsewhere.
  tree.promote(tree.play(branch, 'Nc3'));
  assert.equal(tree.isMainLine(at), false);
  assert.equal(gameEnd(tree, at).result, '1/2-1/2');
  const mated = ['f3', 'e5', 'g4', 'Qh4#'].reduce((node, san) => tree.play(node, san), tree.root);
  assert.deepEqual(gameEnd(tree, mated), {text: 'Checkmate: Black wins', result: '0-1'});
});

test('a person\'s notes: comments before the first move and on moves, glyphs, arrows and circles, read back the same', () => {
  const tree = importPgn('[White "A"]\n[Black "B"]\n\n1. e4 e5 (1... c5 2. Nf3) 2. Nf3 *');
  const [e4, e5, nf3] = tree.mainLine();
  const c5 = tree.root.children[0].children[1];
  tree.root.comment = 'Before it all';
  tree.root.commands = withShapes({}, {arrows: parseArrows('Gg1f3'), circles: parseCircles('Rd4')});
  e4.nags = toggleGlyph(toggleGlyph(e4.nags, 1), 14);
  e4.comment = 'Best by test';
  e4.commands = withShapes({clk: '0:05:00'}, {arrows: parseArrows('Ge2e4,Rd7d5'), circles: parseCircles('Yd5')});
  e5.evalText = '0.3'; // a review's evaluation with the person's drawing: the evaluation first
  e5.commands = withShapes({}, {arrows: [], circles: parseCircles('Bf7')});
  c5.nags = [5, 146];
  c5.commentBefore = 'Or';
  nf3.nags = [22];
  const text = exportPgn(tree);
  assert.equal(text, '[White "A"]\n[Black "B"]\n[Result "*"]\n\n{ [%cal Gg1f3] [%csl Rd4] Before it all } 1. e4 $1 $14\n' +
    '{ [%clk 0:05:00] [%cal Ge2e4,Rd7d5] [%csl Yd5] Best by test } 1... e5\n' +
    '{ [%eval 0.3] [%csl Bf7] } ({ Or } 1... c5 $5 $146 2. Nf3) 2. Nf3 $22 *\n');
  const again = importPgn(text);
  assert.equal(shape(again), shape(tree));
  assert.deepEqual(again.root.commands, {cal: 'Gg1f3', csl: 'Rd4'});
  assert.deepEqual(again.mainLine()[0].commands, {clk: '0:05:00', cal: 'Ge2e4,Rd7d5', csl: 'Yd5'});
  assert.equal(exportPgn(again), text);
  // Codes the parser does not take as a list (a bad one among them) keep their good ones.
  const bad = importPgn('{ [%csl Gd4,Ri9] } 1. e4 { [%cal Ge2e4,Xz9a1] } *');
  assert.deepEqual([bad.root.commands, bad.mainLine()[0].commands], [{csl: 'Gd4'}, {cal: 'Ge2e4'}]);
});

test('a review written into the tree as lichess annotates a game, read back the same, and replaced by the next review', () => {
  const tree = importPgn('[White "A"]\n[Black "B"]\n\n1. e4 e5 2. Qh5 Nc6 3. Bc4 Nf6 $1 { hopes } 4. Qxf7# 1-0');
  const nodes = [tree.root, ...tree.mainLine()];
  const cp = (n) => ({cp: n});
  const report = {
    evals: [cp(30), cp(30), cp(30), cp(20), cp(20), cp(30), {mate: 1}, {mate: 0, winner: 'w'}],
    marks: [null, JUDGEMENTS.inaccuracy, null, null, null, null, JUDGEMENTS.blunder, null],
    best: [{bestmove: 'e2e4', pv: ['e2e4']}, null, null, null, null, {bestmove: 'g7g6', pv: ['g7g6', 'h5f3', 'g8f6']}, null, null],
    complete: true,
    accuracy: {white: 96.5, black: 40.49},
  };
  const lines = annotate(tree, nodes, report);
  assert.deepEqual(lines.map((node) => node.move.san), ['g6']);
  const text = exportPgn(tree);
  assert.equal(text, `[White "A"]\n[Black "B"]\n[Result "1-0"]\n[WhiteAccuracy "97"]\n[BlackAccuracy "40"]\n\n` +
    '1. e4 $6 { [%eval 0.3] Inaccuracy. } 1... e5 { [%eval 0.3] } 2. Qh5\n' +
    '{ [%eval 0.2] } 2... Nc6 { [%eval 0.2] } 3. Bc4 { [%eval 0.3] } 3... Nf6 $1\n' +
    '{ [%eval #1] Blunder. g6 was best. hopes } (3... g6 4. Qf3 Nf6) 4. Qxf7#\n{ [%eval #0] } 1-0\n',
    'the person\'s ! on 3... Nf6 kept, in place of the review\'s ??');
  assert.equal(exportPgn(importPgn(text)), text, 'read back to the same tree');
  // Annotating again with the same report changes nothing; a review that
  // marks nothing takes the review's words and line away, not the person's.
  annotate(tree, nodes, report);
  assert.equal(exportPgn(tree), text);
  annotate(tree, nodes, {...report, marks: report.marks.map(() => null), complete: false});
  assert.equal(shape(tree), 'e4 [0.3] e5 [0.3] Qh5 [0.2] Nc6 [0.2] Bc4 [0.3] Nf6 $1 {hopes} [#1] Qxf7# [#0]');
});

test('a PGN text cut into its games before parsing, a comment line that starts with a tag-like [% kept in its game', () => {
  const text = '\uFEFF[Event "a"]\n\n1. e4 {\n[%eval 0.3] } e5 1-0\n\n[Event "b"]\n[White "x"]\n; [Event "not a game"]\n1. d4 *\n' +
    '[Event "c"]\n1. c4 { a { [ } 0-1\n[Event "d"]\n';
  const games = splitGames(text);
  assert.deepEqual(games.map((game) => game.line), [1, 6, 10, 12]);
  assert.deepEqual(games.slice(0, 3).map((game) => readGames(game.text).length), [1, 1, 1]);
  assert.throws(() => readGames(games[3].text), PgnError); // headers cut off: that game alone fails
  assert.equal(importPgn(games[0].text).mainLine()[0].evalText, '0.3');
  assert.deepEqual(splitGames('\n\n'), []);
});
