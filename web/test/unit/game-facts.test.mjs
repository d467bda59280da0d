// SPDX-License-Identifier: GPL-3.0-or-later
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {Chess} from 'chess.js';
import {clockText, clocksAt, dateText, evalScore, factsLine, playerOf, resultLine} from '../../src/game-facts.js';
import {importPgn} from '../../src/pgn.js';

const START = new Chess().fen();
const FOOLS_MATE = 'rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3';
const STALEMATE = '7k/5Q2/6K1/8/8/8/8/8 b - - 0 1';
const BARE_KINGS = '8/8/4k3/8/8/4K3/8/8 w - - 0 1';
const MIDGAME = 'r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3';
const line = (...sans) => {
  const chess = new Chess();
  return [chess.fen(), ...sans.map((san) => (chess.move(san), chess.fen()))];
};
const REPEATED = line('Nf3', 'Nf6', 'Ng1', 'Ng8', 'Nf3', 'Nf6', 'Ng1', 'Ng8');
const TWICE = line('Nf3', 'Nf6', 'Ng1', 'Ng8');

test('the result and how the game ended, from the Result and Termination headers and the final position', () => {
  for (const [result, termination, positions, expected] of [
    ['1-0', 'Normal', [START, MIDGAME], '1-0 · Black resigned'],
    ['0-1', 'Normal', [MIDGAME], '0-1 · White resigned'],
    ['0-1', undefined, [MIDGAME], '0-1 · White resigned'], // no Termination: read as Normal
    ['0-1', 'Normal', [START, FOOLS_MATE], '0-1 · Checkmate'],
    ['0-1', undefined, [FOOLS_MATE], '0-1 · Checkmate'],
    ['0-1', 'Time forfeit', [FOOLS_MATE], '0-1 · Checkmate'], // the board says more than the header
    ['0-1', 'Time forfeit', [MIDGAME], '0-1 · White lost on time'],
    ['1-0', 'time forfeit', [MIDGAME], '1-0 · Black lost on time'],
    ['1/2-1/2', 'Time forfeit', [BARE_KINGS], '½-½ · Draw: time ran out, and the other side could not mate'],
    ['1/2-1/2', 'Normal', [MIDGAME], '½-½ · Draw by agreement'],
    ['1/2-1/2', undefined, [MIDGAME], '½-½ · Draw by agreement'],
    ['1/2-1/2', 'Normal', [STALEMATE], '½-½ · Stalemate'],
    ['1/2-1/2', 'Normal', [BARE_KINGS], '½-½ · Draw: neither side can mate'],
    ['1/2-1/2', 'Normal', REPEATED, '½-½ · Draw by threefold repetition'],
    ['1/2-1/2', 'Normal', TWICE, '½-½ · Draw by agreement'], // twice is not three times
    ['1-0', 'Abandoned', [MIDGAME], '1-0 · Black abandoned the game'],
    ['0-1', 'Rules infraction', [MIDGAME], '0-1 · White lost by a rules infraction'],
    ['1-0', 'Adjudication', [MIDGAME], '1-0 · Adjudicated: White wins'],
    ['1-0', 'Unknown reason', [MIDGAME], '1-0 · Unknown reason'],
    ['*', 'Unterminated', [MIDGAME], ''],
    [undefined, undefined, [MIDGAME], ''],
    ['1-0', undefined, [], '1-0 · Black resigned'],
  ]) {
    assert.equal(resultLine({Result: result, Termination: termination}, positions), expected, `${result} ${termination}`);
  }
});

test('the facts line: event, date without its unknown parts, result; "?" left out', () => {
  assert.equal(factsLine({Event: 'London', Date: '1851.06.21', Result: '1-0'}, [MIDGAME]), 'London · 1851.06.21 · 1-0 · Black resigned');
  assert.equal(factsLine({Event: '?', Date: '????.??.??', Result: '*'}, [MIDGAME]), '');
  assert.equal(factsLine({Event: 'Rated Blitz game', Date: '2024.03.??', Result: '0-1', Termination: 'Time forfeit'}, [MIDGAME]),
    'Rated Blitz game · 2024.03 · 0-1 · White lost on time');
  for (const [date, expected] of [['2024.??.??', '2024'], ['????.03.01', ''], ['', ''], [undefined, '']]) {
    assert.equal(dateText(date), expected, date);
  }
});

test('players: name, rating and title as the headers say, the side\'s name where none is known', () => {
  assert.deepEqual(playerOf({White: 'Carlsen', WhiteElo: '2850', WhiteTitle: 'GM'}, 'w'), {name: 'Carlsen', rating: '2850', title: 'GM'});
  assert.deepEqual(playerOf({White: 'You', Black: 'Brix'}, 'b'), {name: 'Brix', rating: '', title: ''});
  assert.deepEqual(playerOf({White: '?', Black: '?', BlackElo: '?'}, 'b'), {name: 'Black', rating: '', title: ''});
  assert.deepEqual(playerOf({BlackElo: '0'}, 'b'), {name: 'Black', rating: '', title: ''});
});

test('clocks after the move shown: each side\'s last clock up to the node, in variations too', () => {
  const tree = importPgn(`[Result "*"]

1. e4 { [%clk 0:03:00] } 1... e5 { [%clk 0:02:58.5] } 2. Nf3 { [%clk 1:02:03] }
(2. Nc3 { [%clk 0:00:09.4] } 2... Nc6) 2... Nc6 3. Bb5 { [%clk 0:02:41] } *`);
  const main = [tree.root, ...tree.mainLine()];
  assert.deepEqual(main.map((node) => clocksAt(tree, node)), [
    {w: null, b: null},
    {w: '0:03:00', b: null},
    {w: '0:03:00', b: '0:02:58.5'},
    {w: '1:02:03', b: '0:02:58.5'},
    {w: '1:02:03', b: '0:02:58.5'}, // 2... Nc6 has none: Black's last is still shown
    {w: '0:02:41', b: '0:02:58.5'},
  ]);
  const variation = main[2].children[1].children[0];
  assert.equal(variation.move.san, 'Nc6');
  assert.deepEqual(clocksAt(tree, variation), {w: '0:00:09.4', b: '0:02:58.5'});
  for (const [clk, expected] of [['0:03:00', '3:00'], ['0:02:58.5', '2:58.5'], ['1:02:03', '1:02:03'], ['0:00:09.4', '0:09.4'],
    ['0:10:5', '10:05'], ['12:00', '12:00']]) {
    assert.equal(clockText(clk), expected, clk);
  }
});

test('evaluations as a PGN writes them, in White\'s view', () => {
  for (const [text, expected] of [
    ['0.17', {cp: 17}], ['-1.5', {cp: -150}], ['+2', {cp: 200}], ['0.0', {cp: 0}], ['-0.03', {cp: -3}],
    ['#3', {mate: 3}], ['#-3', {mate: -3}], ['#+1', {mate: 1}],
    ['', null], [undefined, null], ['#0', null], ['abc', null], ['1.2.3', null],
  ]) assert.deepEqual(evalScore(text), expected, String(text));
});
