// SPDX-License-Identifier: GPL-3.0-or-later
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {Chess} from 'chess.js';
import {START_FEN, attacked, enPassantSquares, fenOf, illegality, parseFen, pieceName, possibleCastling, tidy}
  from '../../src/position-rules.js';

test('the editor\'s legality: each rule named once, and legal positions pass', () => {
  const table = [
    // legal
    [START_FEN, null],
    ['rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3', null], // en passant, taken by e5xf6
    ['r3k2r/8/8/8/8/8/8/R3K1R1 b Qk - 0 1', null], // some castling rights only
    ['4k3/8/8/8/8/8/8/4K3 b - -', null], // four fields
    ['4k3/8/4Q3/8/8/8/8/4K3 b - - 0 1', null], // the side to move may be in check
    // one row per rule
    ['8/8/8/8/8/8/8/4K3 w - - 0 1', 'There is no black king'],
    ['4k3/8/8/8/8/8/8/8 w - - 0 1', 'There is no white king'],
    ['4k3/8/8/8/8/8/8/3KK3 w - - 0 1', 'White has more than one king'],
    ['4k2P/8/8/8/8/8/8/4K3 w - - 0 1', 'A pawn cannot stand on the first or last rank (h8)'],
    ['4k3/8/8/8/8/8/8/p3K3 b - - 0 1', 'A pawn cannot stand on the first or last rank (a1)'],
    ['4k3/8/4Q3/8/8/8/8/4K3 w - - 0 1', 'Black is in check with White to move'],
    ['4k3/8/8/8/8/3n4/8/4K3 b - - 0 1', 'White is in check with Black to move'],
    ['4k3/8/8/8/8/PPPPPPPP/NNNNNNNN/QQQ1K3 w - - 0 1', 'White has more than 16 pieces'],
    ['4k3/8/8/8/8/4P3/PPPPPPPP/4K3 w - - 0 1', 'White has more than 8 pawns'],
    ['r3k3/8/8/8/8/8/8/4K3 w q - 0 1', null],
    ['r3k3/8/8/8/8/8/8/4K3 w k - 0 1', 'Black cannot castle short: its king or rook is not on its square'],
    ['4k3/8/8/3pP3/8/8/8/4K3 w - e6 0 1', 'e6 cannot be the en passant square: no pawn has just come two squares there to be taken'],
    ['4k3/8/8/3p4/8/8/8/4K3 w - d6 0 1', 'd6 cannot be the en passant square: no pawn has just come two squares there to be taken'],
  ];
  for (const [fen, why] of table) {
    assert.equal(illegality(parseFen(fen)), why, fen);
    // What the editor lets through the rules library takes as it is.
    if (!why) assert.equal(new Chess(fenOf(parseFen(fen))).fen(), fenOf(parseFen(fen)), fen);
  }
});

test('a FEN read and written back, four fields given their counters, and bad text named', () => {
  for (const fen of [START_FEN, 'r3k2r/8/8/8/8/8/8/R3K1R1 b Qk - 7 31', '8/8/8/8/8/8/8/8 w - - 0 1']) {
    assert.equal(fenOf(parseFen(fen)), fen);
  }
  assert.equal(fenOf(parseFen('  4k3/8/8/8/8/8/8/4K3   b - -  ')), '4k3/8/8/8/8/8/8/4K3 b - - 0 1');
  for (const [fen, words] of [
    ['4k3/8/8/8/8/8/4K3 w - - 0 1', /8 rows/],
    ['4k3/8/8/8/8/8/8/4K4 w - - 0 1', /row 8 does not have 8 squares/],
    ['4k3/8/8/8/8/8/8/4X3 w - - 0 1', /"X" is not a piece/],
    ['4k3/8/8/8/8/8/8/4K3 x - - 0 1', /side to move/],
    ['4k3/8/8/8/8/8/8/4K3 w qK - 0 1', /castling/],
    ['4k3/8/8/8/8/8/8/4K3 w - e4 0 1', /en passant/],
    ['4k3/8/8/8/8/8/8/4K3 w - - 0 0', /counters/],
    ['4k3/8/8/8/8/8/8/4K3 w', /6 fields/],
  ]) assert.throws(() => parseFen(fen), words, fen);
});

test('what a placement allows: castling rights, en passant squares, and the rights dropped as pieces move', () => {
  const {pieces} = parseFen('r3k3/8/8/pP6/3pP3/8/8/4K2R w - - 0 1');
  assert.equal(possibleCastling(pieces), 'Kq');
  assert.deepEqual(enPassantSquares(pieces, 'w'), ['a6']);
  assert.deepEqual(enPassantSquares(pieces, 'b'), ['e3']);
  // Two pawns beside it, or the pawn's way back blocked.
  assert.deepEqual(enPassantSquares(parseFen('4k3/8/8/2PpP3/8/8/8/4K3 w - - 0 1').pieces, 'w'), ['d6']);
  assert.deepEqual(enPassantSquares(parseFen('4k3/3n4/8/2Pp4/8/8/8/4K3 w - - 0 1').pieces, 'w'), []);
  const position = parseFen('r3k2r/8/8/3pP3/8/8/8/R3K2R w KQkq d6 0 1');
  delete position.pieces.h1;
  delete position.pieces.e5;
  assert.equal(fenOf(tidy(position)), 'r3k2r/8/8/3p4/8/8/8/R3K3 w Qkq - 0 1');
  assert.equal(pieceName('wn'), 'White knight');
  assert.equal(pieceName('bk'), 'Black king');
});

test('attacks: each piece\'s reach, a blocked line, and pawns by their colour', () => {
  const {pieces} = parseFen('4k3/8/8/3p4/8/1B3N2/8/R3K3 w - - 0 1');
  assert.ok(attacked(pieces, 'e5', 'w'), 'the knight');
  assert.ok(attacked(pieces, 'a8', 'w'), 'the rook up the file');
  assert.ok(attacked(pieces, 'd5', 'w'), 'the bishop');
  assert.ok(!attacked(pieces, 'e6', 'w'), 'the bishop stopped by the pawn on d5');
  assert.ok(attacked(pieces, 'e4', 'b') && attacked(pieces, 'c4', 'b'), 'a black pawn takes downwards');
  assert.ok(!attacked(pieces, 'd4', 'b') && !attacked(pieces, 'e6', 'b'), 'not straight ahead nor backwards');
  assert.ok(attacked(pieces, 'd2', 'w') && !attacked(pieces, 'e3', 'b'), 'the kings');

  // Every square, both colours, against the rules library on the perft suite's positions.
  const suite = readFileSync(new URL('../../../tests/data/perft-suite.txt', import.meta.url), 'utf8')
    .split('\n').filter((line) => line && !line.startsWith('#')).map((line) => line.split('|')[1]);
  assert.ok(suite.length >= 5);
  for (const fen of suite) {
    const chess = new Chess(fen);
    const {pieces: placed} = parseFen(fen);
    for (let rank = 1; rank <= 8; rank++) for (const file of 'abcdefgh') {
      const at = file + rank;
      for (const colour of ['w', 'b']) assert.equal(attacked(placed, at, colour), chess.isAttacked(at, colour), `${fen} ${at} ${colour}`);
    }
  }
});
