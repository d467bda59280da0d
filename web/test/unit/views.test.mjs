// SPDX-License-Identifier: GPL-3.0-or-later
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {graphModel, graphSvg, plyAt, MARK_COLOURS} from '../../src/graph.js';
import {barText, whiteShare} from '../../src/eval-bar.js';

const values = [0, 0.1, 0.05, -0.4, -0.3, null, -0.9];
const marks = [null, null, null, 'blunder', {kind: 'inaccuracy'}, null, 'mistake'];

test('the graph: one point per analysed move, marks coloured, the current move drawn', () => {
  const model = graphModel({values, marks, current: 3, labels: ['Start', '1. e4', '1… e5', '2. Qh5', '2… Nc6', '3. Bc4', '3… Nf6']});
  const svg = graphSvg(model);
  const circles = [...svg.matchAll(/<circle class="([^"]*)" data-ply="(\d+)"[^>]*?(?: style="fill: ([^"]*)")?\/>/g)]
    .map(([, cls, ply, fill]) => [Number(ply), fill ?? null, cls.includes('eval-graph-point-current')]);
  assert.deepEqual(circles, [
    [1, null, false], [2, null, false], [3, MARK_COLOURS.blunder, true],
    [4, MARK_COLOURS.inaccuracy, false], [6, MARK_COLOURS.mistake, false], // ply 5 is not known yet
  ]);
  assert.match(svg, new RegExp(`<line class="eval-graph-current" x1="${model.current.x}"`));
  assert.equal(model.points.find((p) => p.ply === 3).x, model.current.x);
  // The line breaks where a value is missing; White's advantage is up.
  assert.equal(model.line.split('M').length - 1, 2);
  assert.ok(model.points[0].y < model.midline && model.points[2].y > model.midline);
  assert.equal(model.valueText(3), '2. Qh5, White\'s chances 30%, blunder');
  assert.equal(model.valueText(5), '3. Bc4, not analysed');
  assert.equal(graphModel({values, marks, evals: [null, null, null, {cp: -150}]}).valueText(3), '2., −1.50, blunder');
  assert.equal(graphModel({values, current: 99}).current.ply, 6);
  // A click lands on the nearest move, never past the ends.
  assert.deepEqual([0, model.points[1].x + 1, 1e6, -50].map((x) => plyAt(model, x)), [0, 2, 6, 0]);
});

test('the graph\'s summary: counts per side, the largest swings, the end', () => {
  const {summary} = graphModel({values, marks, labels: ['Start', '1. e4', '1… e5', '2. Qh5', '2… Nc6', '3. Bc4', '3… Nf6']});
  assert.equal(summary,
    'Evaluation graph of 6 moves, White\'s winning chances after each. 5 of 6 analysed so far. ' +
    'White: 0 inaccuracies, 0 mistakes, 1 blunder. Black: 1 inaccuracy, 1 mistake, 0 blunders. ' +
    'Largest swings: 2. Qh5 towards Black, White\'s chances 53% to 30%; 2… Nc6 towards White, White\'s chances 30% to 35%; 1. e4 towards White, White\'s chances 50% to 55%. ' +
    'After 3… Nf6 White\'s chances are 5%.');
  assert.match(graphModel({values: [0, 0.1], marks: [null, null], startColour: 'b'}).summary, /After 1… White's/);
  assert.equal(graphModel({values: [0, null, null]}).summary, 'Evaluation graph of 2 moves, White\'s winning chances after each. Not analysed yet.');
  assert.equal(graphModel({values: [0]}).points.length, 0);
});

test('the bar: White\'s share from the winning chances, and its words', () => {
  for (const [score, share, text] of [
    [null, 0.5, 'No evaluation'],
    [{cp: 0}, 0.5, '0.00'],
    [{cp: 35}, 0.5322, '+0.35'],
    [{cp: -5000}, 0.0245, '−50.00'],
    [{mate: 3}, 0.9987, 'Mate in 3 for White'],
    [{mate: -1}, 0.0006, 'Mate in 1 for Black'],
    [{mate: 0, winner: 'w'}, 1, 'White has mated'],
  ]) {
    assert.ok(Math.abs(whiteShare(score) - share) < 1e-4, `${JSON.stringify(score)}: ${whiteShare(score)}`);
    assert.equal(barText(score), text);
  }
});
