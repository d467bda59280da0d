// SPDX-License-Identifier: GPL-3.0-or-later
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {Review, nextMistake} from '../../src/review.js';
import {Pool, autoWorkers} from '../../src/pool.js';

// A line of five moves: White blunders on move 3 (ply 3), Black's reply is
// an inaccuracy, and the last move mates. Scores from the side to move.
const line = [
  {position: 'p0', turn: 'w', score: {cp: 20}},
  {position: 'p1', turn: 'b', score: {cp: -10}},
  {position: 'p2', turn: 'w', score: {cp: 15}},
  {position: 'p3', turn: 'b', score: {cp: 300}}, // White dropped to -3.00
  {position: 'p4', turn: 'w', score: {cp: -200}}, // Black let it slip to -2.00
  {position: 'p5', turn: 'b', terminal: 'checkmate'},
];
const positions = line.map(({position, turn, terminal}) => ({position, turn, terminal}));

// A fake engine: answers from the table, counts searches, and can hold a
// position until the search is aborted (then it rejects, as a stopped
// adapter may).
function fakeEngine({holdAt} = {}) {
  const calls = [];
  const analyse = (position, limit, signal) => {
    calls.push(`${position}@${limit}`);
    const score = line.find((entry) => entry.position === position).score;
    if (position !== holdAt) return Promise.resolve({score, pv: ['e2e4'], bestmove: 'e2e4', depth: 3});
    return new Promise((resolve, reject) => signal.addEventListener('abort', () => reject(new Error('stopped'))));
  };
  return {analyse, calls};
}

test('a review searches each position once, in order, and marks the moves', async () => {
  const engine = fakeEngine();
  const review = new Review(engine.analyse);
  const progress = [];
  const report = await review.run(positions, {limit: 'depth 3', onProgress: (p) => progress.push(`${p.done}/${p.total}`)});
  assert.deepEqual(engine.calls, ['p0@depth 3', 'p1@depth 3', 'p2@depth 3', 'p3@depth 3', 'p4@depth 3']);
  assert.deepEqual(progress, ['1/6', '2/6', '3/6', '4/6', '5/6', '6/6']); // the mate needs no search
  assert.equal(report.complete, true);
  assert.deepEqual(report.evals, [{cp: 20}, {cp: 10}, {cp: 15}, {cp: -300}, {cp: -200}, {mate: 0, winner: 'w'}]);
  assert.deepEqual(report.marks.map((mark) => mark?.symbol ?? null), [null, null, null, '??', '?!', null]);
  assert.deepEqual(report.counts, {white: {inaccuracy: 0, mistake: 0, blunder: 1}, black: {inaccuracy: 1, mistake: 0, blunder: 0}});
  assert.equal(report.values[5], 1);
  assert.ok(report.accuracy.white > 0 && report.accuracy.white < report.accuracy.black, JSON.stringify(report.accuracy));
  assert.deepEqual(report.best[0], {bestmove: 'e2e4', pv: ['e2e4'], depth: 3});
  assert.equal(report.best[5], null);
  // Nothing is searched again at the same limit; a new limit searches anew.
  await review.run(positions, {limit: 'depth 3'});
  assert.equal(engine.calls.length, 5);
  await review.run(positions, {limit: 'depth 4'});
  assert.equal(engine.calls.length, 10);
});

test('a cancelled review keeps what it finished and a later run searches only the rest', async () => {
  const engine = fakeEngine({holdAt: 'p3'});
  const review = new Review(engine.analyse);
  const running = review.run(positions, {
    limit: 'depth 3',
    onProgress: ({done}) => {
      if (done === 3) setTimeout(() => review.cancel());
    },
  });
  assert.equal(review.busy, true);
  const partial = await running;
  assert.equal(review.busy, false);
  assert.equal(partial.complete, false);
  assert.deepEqual(partial.values.map((v) => v !== null), [true, true, true, false, false, true]);
  assert.equal(partial.accuracy.white, null);
  assert.deepEqual(engine.calls, ['p0@depth 3', 'p1@depth 3', 'p2@depth 3', 'p3@depth 3']);

  const resumed = fakeEngine();
  review.analyse = resumed.analyse;
  const full = await review.run(positions, {limit: 'depth 3'});
  assert.deepEqual(resumed.calls, ['p3@depth 3', 'p4@depth 3']);
  assert.equal(full.complete, true);
});

test('a review stops on its caller\'s signal, and a new run ends the one before', async () => {
  const engine = fakeEngine({holdAt: 'p1'});
  const review = new Review(engine.analyse);
  const controller = new AbortController();
  const first = review.run(positions, {limit: 'depth 3', signal: controller.signal});
  await new Promise((resolve) => setTimeout(resolve));
  controller.abort();
  assert.equal((await first).done, 2); // p0 and the mate

  // Three runs in a row: each ends the one before, and only the last searches.
  const second = review.run(positions, {limit: 'depth 3'});
  await new Promise((resolve) => setTimeout(resolve));
  const third = review.run(positions, {limit: 'depth 3'});
  const fourth = review.run(positions.slice(0, 1), {limit: 'depth 3'});
  assert.equal((await second).complete, false);
  assert.equal((await third).complete, false);
  assert.equal((await fourth).complete, true);
  assert.equal(review.busy, false);
  assert.deepEqual(engine.calls, ['p0@depth 3', 'p1@depth 3', 'p1@depth 3']);
});

test('a failed search ends the review with its error and keeps what was done', async () => {
  let n = 0;
  const review = new Review(async () => (n++ === 2 ? Promise.reject(new Error('engine gone')) : {score: {cp: 0}}));
  await assert.rejects(review.run(positions, {limit: 'depth 1'}), /engine gone/);
  assert.equal(review.report(positions).done, 3); // two searched, the mate known
  const silent = new Review(async () => ({bestmove: 'e2e4'}));
  await assert.rejects(silent.run(positions, {limit: 'depth 1'}), /no score for ply 0/);
});

test('the next marked move, going round from the last', () => {
  const m = {kind: 'mistake'};
  const marks = [null, null, m, null, m, null];
  for (const [from, wrap, expected] of [
    [0, true, 2], [2, true, 4], [3, true, 4], [4, true, 2], [5, true, 2],
    [4, false, null], [1, false, 2],
  ]) assert.equal(nextMistake(marks, from, {wrap}), expected, `from ${from}, wrap ${wrap}`);
  assert.equal(nextMistake([null, null], 0), null);
  assert.equal(nextMistake([null, m], 1), 1); // the only mark, from itself
});

// ---- a pool of engines ----

// Engines that answer from the table after a delay for each position (the
// first is slow), so results arrive out of order; `failAt` makes an engine fail on a position (a crash)
// `failures` times in all, whichever engine searches it.
function fakePool(count, {failAt, failures = 1, delay = (position) => (position === 'p0' ? 40 : 5)} = {}) {
  const calls = [];
  const restarts = [];
  let failed = 0;
  const engines = Array.from({length: count}, (_, index) => ({
    analyse(position, limit, signal) {
      calls.push(position);
      return new Promise((resolve, reject) => {
        const timer = setTimeout(() => {
          if (position === failAt && failed < failures) {
            failed++;
            reject(new Error(`engine ${index} crashed`));
          } else {
            resolve({score: line.find((entry) => entry.position === position).score, pv: ['e2e4'], bestmove: 'e2e4', depth: 3});
          }
        }, delay(position));
        signal.addEventListener('abort', () => {
          clearTimeout(timer);
          reject(new Error('stopped'));
        });
      });
    },
    restart: async () => restarts.push(index),
  }));
  return {pool: new Pool(engines), calls, restarts};
}

test('a pool of engines searches each position once and gives the report of one engine', async () => {
  const one = await new Review(fakeEngine().analyse).run(positions, {limit: 'depth 3'});
  for (const count of [2, 3, 8]) {
    const {pool, calls} = fakePool(count);
    const plies = [];
    const report = await new Review(pool.analyse, {concurrency: count}).run(positions, {limit: 'depth 3',
      onProgress: ({ply}) => ply !== undefined && plies.push(ply)});
    assert.deepEqual(calls.slice().sort(), ['p0', 'p1', 'p2', 'p3', 'p4'], `${count} engines`);
    assert.deepEqual(report, one, `${count} engines`);
    assert.deepEqual(plies.slice().sort(), [0, 1, 2, 3, 4]);
    if (count === 2) assert.notDeepEqual(plies, [0, 1, 2, 3, 4], 'the results arrive out of order');
    assert.equal(pool.busy, 0);
  }
});

test('a pool restarts a failed engine and searches its position again; one that keeps failing ends the review', async () => {
  const flaky = fakePool(2, {failAt: 'p2'});
  const report = await new Review(flaky.pool.analyse, {concurrency: 2}).run(positions, {limit: 'depth 3'});
  assert.equal(report.complete, true);
  assert.deepEqual(flaky.calls.filter((p) => p === 'p2').length, 2);
  assert.equal(flaky.calls.length, 6);
  assert.equal(flaky.restarts.length, 1);

  const broken = fakePool(2, {failAt: 'p2', failures: Infinity});
  const review = new Review(broken.pool.analyse, {concurrency: 2});
  await assert.rejects(review.run(positions, {limit: 'depth 3'}), /failed 3 times on one position \(p2\): engine \d crashed/);
  assert.equal(broken.restarts.length, 3);
  assert.equal(review.busy, false);
  assert.equal(broken.pool.busy, 0);
  // What finished (p1 at least) is kept; p2 never is.
  assert.ok(review.results.has('p1') && !review.results.has('p2'));
  assert.equal(review.report(positions).done, review.results.size + 1);
});

test('a cancelled pool review stops every engine and leaves none taken', async () => {
  const {pool, calls} = fakePool(2, {delay: () => 1000});
  const review = new Review(pool.analyse, {concurrency: 2});
  const running = review.run(positions, {limit: 'depth 3'});
  await new Promise((resolve) => setTimeout(resolve, 20));
  assert.equal(pool.busy, 2);
  review.cancel();
  const report = await running;
  assert.equal(report.done, 1); // the mate
  assert.deepEqual(calls, ['p0', 'p1']);
  assert.equal(pool.busy, 0);
  const again = await new Review(fakePool(1).pool.analyse).run(positions, {limit: 'depth 3'});
  assert.equal(again.complete, true);
});

test('the number of engines a review runs by itself', () => {
  for (const [cores, memoryGB, expected] of [
    [2, undefined, 2], [4, 8, 4], [16, 8, 8], [8, 1, 2], [8, 0.5, 1], [undefined, undefined, 1], [6, 2, 4],
  ]) assert.equal(autoWorkers({cores, memoryGB}), expected, `${cores} cores, ${memoryGB} GB`);
});
