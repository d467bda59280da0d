// SPDX-License-Identifier: GPL-3.0-or-later
// Why the library reads files with chessops: the two PGN readers and the two
// rules libraries on a 5,000-game digest (bench/digest.mjs), in Node. Each
// game's main line is played move by move, as the library needs it to name
// the opening and count the moves.
//   node web/bench/pgn-readers.mjs [games]
import PgnParser from '@mliebelt/pgn-parser';
import {Chess} from 'chess.js';
import {parsePgn, startingPosition} from 'chessops/pgn';
import {parseSan} from 'chessops/san';
import {makeFen} from 'chessops/fen';
import {digest} from './digest.mjs';

const count = Number(process.argv[2] || 5000);
const text = digest(count);
const time = (label, work) => {
  const start = performance.now();
  const result = work();
  console.log(`${label}: ${((performance.now() - start) / 1000).toFixed(2)} s`);
  return result;
};
console.log(`${count} games, ${(text.length / 1e6).toFixed(1)} MB`);
const parsed = time('@mliebelt/pgn-parser reads them', () => PgnParser.parseGames(text));
time('chess.js plays their main lines', () => {
  for (const game of parsed) {
    const chess = new Chess();
    for (const move of game.moves) {
      chess.move(move.notation.notation);
      chess.fen();
    }
  }
});
const games = time('chessops reads them', () => parsePgn(text));
time('chessops plays their main lines', () => {
  for (const game of games) {
    const pos = startingPosition(game.headers).unwrap();
    for (const node of game.moves.mainline()) {
      pos.play(parseSan(pos, node.san));
      makeFen(pos.toSetup());
    }
  }
});
