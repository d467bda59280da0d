// SPDX-License-Identifier: GPL-3.0-or-later
// The library's logic without a browser: opening names by position, with
// transpositions; PGN files read into records with chessops, null moves and
// illegal moves among them; the filter; ECO and Opening headers on export.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';
import {makePgn, parsePgn, startingPosition} from 'chessops/pgn';
import {parseSan} from 'chessops/san';
import {makeFen} from 'chessops/fen';
import {Chess} from 'chess.js';
import {OPENING_FILES, openingOf, openingRows, openingTable} from '../../src/openings.js';
import {columns, gameRecord, matches, parseGames, withOpeningHeaders} from '../../src/library-records.js';
import {importPgn} from '../../src/pgn.js';

const web = join(dirname(fileURLToPath(import.meta.url)), '../..');
const ops = {makePgn, parsePgn, startingPosition, parseSan, makeFen};
const rows = openingRows(OPENING_FILES.map((file) => readFileSync(join(web, 'data', file), 'utf8')));
const fenAfter = (sans) => {
  const pos = startingPosition(new Map()).unwrap();
  for (const san of sans) pos.play(parseSan(pos, san));
  return makeFen(pos.toSetup());
};
const table = openingTable(rows, fenAfter);
// The FENs of a line from the start, by chess.js as the page has them.
const fens = (moves) => {
  const chess = new Chess();
  return [chess.fen(), ...moves.split(' ').map((san) => (chess.move(san), chess.fen()))];
};
const name = (moves) => {
  const found = openingOf(fens(moves), table);
  return found && `${found.eco} ${found.name}`;
};

test('opening names: a named line, a line past it, a transposition, and none at the start', () => {
  assert.equal(rows.length, 3807);
  assert.equal(name('e4 e5 f4'), "C30 King's Gambit");
  assert.equal(name('e4 e5 f4 exf4'), "C33 King's Gambit Accepted");
  assert.equal(name('e4 e5 f4 exf4 a3 a6'), "C33 King's Gambit Accepted", 'the last named position on the way');
  assert.equal(name('c4 d5 Nf3'), 'A09 Réti Opening', 'the English order reaching the Réti');
  assert.equal(name('d4 d5 c4'), "D06 Queen's Gambit");
  assert.equal(openingOf(fens('e4').slice(0, 1), table), null);
});

test('a PGN file into records: headers, opening, length, null moves and an illegal move', () => {
  const immortal = readFileSync(join(web, '../tests/data/immortal-game.pgn'), 'utf8');
  const text = `${immortal}\n[White "A"]\n[Black "B"]\n\n1. e4 e5 2. f4 Z0 3. Nf3 -- 4. Bc4 *\n\n` +
    '[White "C"]\n\n1. e4 e5 2. Ke3 *\n\n[White "D"]\n\n1. e4 e5 2. Qh5 Nc6 3. Bc4 Nf6 4. Qxf7# Z0 *\n';
  const games = parseGames(text, ops).map((game) => gameRecord(game, ops, table));
  assert.equal(games.length, 4);
  const [first, nulls, illegal, mated] = games.map((game) => game.record);
  assert.deepEqual(columns(first), {white: 'Adolf Anderssen', black: 'Lionel Kieseritzky', event: 'London',
    date: '1851.06.21', result: '1-0', opening: "C33 King's Gambit Accepted: Bishop's Gambit, Bryan Countergambit"});
  assert.equal(first.plies, 45);
  assert.deepEqual([nulls.plies, nulls.problem, nulls.opening], [7, '', "King's Gambit"]);
  assert.equal(illegal.problem, 'Move 2. Ke3 is not legal');
  assert.equal(mated.problem, 'The null move 4... -- is not allowed in check');
  // What the library keeps reads back into the page's tree, null moves and all.
  const tree = importPgn(games[1].pgn);
  assert.deepEqual(tree.mainLine().map((node) => node.move.san), ['e4', 'e5', 'f4', '--', 'Nf3', '--', 'Bc4']);
  assert.equal(tree.positionCommand(tree.lineEnd(tree.root)).split(' moves ')[1], 'f1c4', 'the engine starts after the last pass');
  // A pass in check keeps the game up to it and says what was left out.
  const kept = importPgn(games[3].pgn);
  assert.equal(kept.mainLine().length, 7);
  assert.deepEqual(kept.leftOut, ['the game stops before 4... Z0: a null move is not allowed in check (1 move left out)']);
});

test('the library reads moves as people write them, and names a game of another variant', () => {
  const text = '[White "A"]\n\n1. e4 e5 2. nf3 ♞c6 3. bb5 a6 4. bxc6 bxc6 5. 0-0 *\n\n' +
    '[White "B"]\n[Variant "Chess960"]\n\n1. e4 *\n\n[White "C"]\n[SetUp "1"]\n[FEN "4k3/8/8/8/8/8/8/5KR1 w - -"]\n\n1. O-O *\n';
  const [lenient, variant, castling] = parseGames(text, ops).map((game) => gameRecord(game, ops, table));
  assert.deepEqual([lenient.record.plies, lenient.record.problem], [9, '']);
  // 4. bxc6 is the bishop's (no white pawn takes on c6), 4... bxc6 the pawn's.
  assert.deepEqual(importPgn(lenient.pgn).mainLine().map((node) => node.move.san).slice(4),
    ['Bb5', 'a6', 'Bxc6', 'bxc6', 'O-O']);
  assert.equal(variant.record.problem, 'This game is Chess960: only standard chess can be read here');
  assert.match(castling.record.problem, /^Move 1\. O-O castles with the king or rook off its usual square, as in Chess960/);
});

test('the filter: every word, in any field, case and accents aside; the headers an export adds', () => {
  const record = {headers: {White: 'Réti, Richard', Black: 'Alekhine', Event: 'Baden-Baden', Date: '1925.??.??'},
    eco: 'A09', opening: 'Réti Opening'};
  for (const [query, want] of [['', true], ['reti', true], ['ALEKHINE baden', true], ['a09', true], ['opening réti', true],
    ['capablanca', false], ['reti capablanca', false]]) assert.equal(matches(record, query), want, query);
  const pgn = '[Event "X"]\n[White "A"]\n\n1. Nf3 d5 2. c4 *\n';
  assert.equal(withOpeningHeaders(pgn, record), '[Event "X"]\n[White "A"]\n[ECO "A09"]\n[Opening "Réti Opening"]\n\n1. Nf3 d5 2. c4 *\n');
  const named = '[ECO "A00"]\n[Opening "Mine"]\n\n1. Nf3 *\n';
  assert.equal(withOpeningHeaders(named, record), named, 'the game\'s own are kept');
  assert.equal(withOpeningHeaders(pgn, {opening: null}), pgn);
});
