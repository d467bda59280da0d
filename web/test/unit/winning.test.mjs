// SPDX-License-Identifier: GPL-3.0-or-later
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {accuracy, judgeMove, moveAccuracy, scoreText, toWhite, winningChances, winPercent} from '../../src/winning.js';
import {evalComment, nagText} from '../../src/annotate.js';

const near = (actual, expected, what, eps = 1e-9) =>
  assert.ok(Math.abs(actual - expected) < eps, `${what}: ${actual}, expected ${expected}`);

test('winning chances on the published curve, clamped at ±1000 cp, mates at the ends', () => {
  for (const [score, expected] of [
    [{cp: 0}, 0],
    [{cp: 100}, 0.1820517943832256],
    [{cp: -300}, -0.5022510018766968],
    [{cp: 1000}, 0.9508948726828645],
    [{cp: 5000}, 0.9508948726828645],
    [{cp: -5000}, -0.9508948726828645],
    [{mate: 1}, 0.9987336875391553], // as 20 pawns
    [{mate: -3}, -0.9973572073252577], // as 18 pawns
    [{mate: 12}, 0.9657616265617219], // as 11 pawns, like any mate from 10 on
    [{mate: 0}, -1], // the side to move is mated
    [{mate: 0, winner: 'w'}, 1],
    [{mate: 0, winner: 'b'}, -1],
  ]) near(winningChances(score), expected, JSON.stringify(score));
  near(winPercent({cp: 100}), 59.10258971916128, 'win percent');
  near(winPercent({mate: 1}), 97.54474363414322, 'a mate\'s win percent, at the ceiling');
});

test('scores turn to White\'s view by the side to move', () => {
  assert.deepEqual(
    [toWhite({cp: 35}, 'w'), toWhite({cp: 35}, 'b'), toWhite({mate: 2}, 'b'), toWhite({mate: -2}, 'b'), toWhite({mate: 0}, 'w'), toWhite(null, 'w')],
    [{cp: 35}, {cp: -35}, {mate: -2}, {mate: 2}, {mate: 0, winner: 'b'}, null]);
});

test('marks follow the mover\'s drop in winning chances, at 0.1, 0.2 and 0.3', () => {
  const kind = (before, after, mover) => judgeMove(before, after, mover)?.kind ?? null;
  // 54/55, 110/111 and 168/169 cp straddle the three thresholds from 0.
  for (const [before, after, mover, expected] of [
    [{cp: 0}, {cp: -54}, 'w', null],
    [{cp: 0}, {cp: -55}, 'w', 'inaccuracy'],
    [{cp: 0}, {cp: -110}, 'w', 'inaccuracy'],
    [{cp: 0}, {cp: -111}, 'w', 'mistake'],
    [{cp: 0}, {cp: -168}, 'w', 'mistake'],
    [{cp: 0}, {cp: -169}, 'w', 'blunder'],
    [{cp: 0}, {cp: 169}, 'b', 'blunder'],
    [{cp: 0}, {cp: -169}, 'b', null], // Black gained
    [{cp: 0}, {cp: 111}, 'w', null],
    [{cp: 3000}, {cp: 1000}, 'w', null], // both beyond the clamp
    // walking into a forced mate: by how lost the position already was
    [{cp: -1200}, {mate: -4}, 'w', 'inaccuracy'],
    [{cp: -800}, {mate: -4}, 'w', 'mistake'],
    [{cp: -300}, {mate: -4}, 'w', 'blunder'],
    [{cp: 300}, {mate: 4}, 'b', 'blunder'],
    // letting a forced mate go: by what is left
    [{mate: 3}, {cp: 1500}, 'w', 'inaccuracy'],
    [{mate: 3}, {cp: 800}, 'w', 'mistake'],
    [{mate: 3}, {cp: 200}, 'w', 'blunder'],
    [{mate: -3}, {cp: -200}, 'b', 'blunder'],
    [{mate: 3}, {mate: -2}, 'w', 'blunder'],
    [{mate: 2}, {mate: 5}, 'w', null], // a slower mate
    [{mate: -2}, {cp: -300}, 'w', null], // escaped a mate
    [{mate: 1}, {mate: 0, winner: 'w'}, 'w', null], // mated the opponent
    [{cp: 20}, {mate: 0, winner: 'b'}, 'b', null],
    [null, {cp: 0}, 'w', null],
  ]) assert.equal(kind(before, after, mover), expected, `${JSON.stringify(before)} → ${JSON.stringify(after)} by ${mover}`);
  assert.deepEqual(
    ['inaccuracy', 'mistake', 'blunder'].map((k) => {
      const mark = judgeMove({cp: 0}, {cp: {inaccuracy: -60, mistake: -120, blunder: -400}[k]}, 'w');
      return [mark.symbol, mark.nag, nagText(mark)];
    }),
    [['?!', 6, '$6'], ['?', 2, '$2'], ['??', 4, '$4']]);
});

test('move accuracy: 100 without loss, the fitted curve plus one point, never below 0', () => {
  for (const [before, after, expected] of [
    [50, 50, 100], [40, 60, 100], [50, 49.9, 100], // a tiny loss rounds up to the cap
    [60, 50, 103.1668100711649 * Math.exp(-0.4354415386753951) - 2.166924740191411],
    [100, 0, 0],
  ]) near(moveAccuracy(before, after), expected, `${before} → ${after}`);
});

test('game accuracy: volatility-weighted and harmonic means, per side', () => {
  // Expected figures from a separate transcription of lichess's computation.
  const cps = (list) => list.map((cp) => (typeof cp === 'number' ? {cp} : cp));
  const short = cps([0, -100, 0, -300]);
  const a = accuracy(short, 'w');
  near(a.white, 42.853026179427644, 'white, 3 moves', 1e-9);
  near(a.black, 67.2397212280418, 'black, 3 moves', 1e-9);
  assert.deepEqual(accuracy(short, 'b'), {white: 100, black: 100});
  // 32 moves: windows of 3 positions; mates count as ±1000 cp.
  const game = cps([20, 35, 10, -40, -30, -150, -120, -125, 60, 70, 400, 380, 390, -200, -210, -650, -600,
    {mate: -3}, -1000, -1000, -1000, -5, 0, 10, 15, -20, 30, 300, 290, {mate: 2}, {mate: 1}, {mate: 0, winner: 'w'}, -90]);
  const b = accuracy(game, 'w');
  near(b.white, 67.02915553286292, 'white, 32 moves', 1e-9);
  near(b.black, 84.02738497276968, 'black, 32 moves', 1e-9);
  assert.deepEqual(accuracy([{cp: 0}, null, {cp: 0}]), {white: null, black: null});
  assert.deepEqual(accuracy([{cp: 0}, {cp: 5}], 'w'), {white: 100, black: null});
});

test('scores as text and as lichess\'s eval comments', () => {
  for (const [score, text, comment] of [
    [{cp: 35}, '+0.35', '[%eval 0.35]'],
    [{cp: -120}, '−1.20', '[%eval -1.2]'],
    [{cp: 0}, '0.00', '[%eval 0.0]'],
    [{cp: 200}, '+2.00', '[%eval 2.0]'],
    [{cp: -7}, '−0.07', '[%eval -0.07]'],
    [{mate: 3}, 'Mate in 3 for White', '[%eval #3]'],
    [{mate: -3}, 'Mate in 3 for Black', '[%eval #-3]'],
    [{mate: 0, winner: 'b'}, 'Black has mated', '[%eval #0]'],
  ]) {
    assert.equal(scoreText(score), text);
    assert.equal(evalComment(score), comment);
  }
  assert.equal(evalComment(null), '');
  assert.equal(nagText(null), '');
});
