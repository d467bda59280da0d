// SPDX-License-Identifier: GPL-3.0-or-later
// A game's review: every position of a line searched once, in order, and
// what the searches say about each move.
//
//   const review = new Review(analyse);            // one search at a time
//   const review = new Review(pool.analyse, {concurrency: pool.size});
//   const report = await review.run(positions, {limit: 'depth 6', onProgress, signal});
//   review.cancel();              // ends a run; what it finished is kept
//   review.report(positions)      // the same figures at any time, from what is known
//   nextMistake(report.marks, ply)
//
// `analyse(position, limit, signal)` searches one position and resolves with
// {score, pv, bestmove, depth}, the score from the side to move's view as
// the engine gives it ({cp} or {mate}); it should end its search early when
// `signal` aborts (what it answers then is thrown away).
//
// `positions` lists the line from its start: positions[0] the starting
// position, positions[i] the one after the i-th move. Each is
// {position, turn, terminal}: `position` is what `analyse` is given (a FEN or
// a `position ... moves ...` command; it is also the key under which a
// result is kept), `turn` the side to move ('w' or 'b'), and `terminal` set
// where the game is over there: 'checkmate' (the side to move is mated) or
// any other true value for a draw. Over positions are scored by the rules,
// not searched.
//
// With a concurrency above one, that many searches run at once, each taking
// the next position not yet taken, in order from the start (a pool of
// engines, pool.js, gives each to a free engine). Each position is still
// searched once and from scratch, so the report is the same as one engine's;
// only the order in which results arrive differs.
//
// Arrays in a report run by ply, like `positions`: index 0 is the start,
// index i the i-th move and the position after it.

import {accuracy, judgeMove, toWhite, winningChances} from './winning.js';

export class Review {
  constructor(analyse, {concurrency = 1} = {}) {
    this.analyse = analyse;
    this.concurrency = concurrency;
    this.results = new Map(); // position -> {score, pv, bestmove, depth, limit}
    this.controller = null; // the latest run's
    this.last = Promise.resolve(); // settles when the latest run has ended
  }

  // Searches the positions of `positions` that have no result at `limit` yet,
  // from the start, `concurrency` at a time. Resolves with the report once all are
  // known or the run was cancelled (then report.complete is false); rejects
  // if a search fails (the searches still running are stopped), keeping
  // what finished. A run started while another runs cancels that one and
  // starts once it has ended, so no two runs' searches ever overlap.
  async run(positions, {limit, onProgress = () => {}, signal} = {}) {
    this.cancel();
    const controller = new AbortController();
    this.controller = controller;
    const abort = () => controller.abort();
    signal?.addEventListener('abort', abort);
    if (signal?.aborted) controller.abort();
    const previous = this.last;
    const work = previous.then(() => this.searchAll(positions, limit, onProgress, controller.signal));
    this.last = work.catch(() => {});
    try {
      await work;
    } finally {
      signal?.removeEventListener('abort', abort);
      if (this.controller === controller) this.controller = null;
    }
    return this.report(positions);
  }

  cancel() {
    this.controller?.abort();
  }

  get busy() {
    return this.controller !== null;
  }

  async searchAll(positions, limit, onProgress, outer) {
    const known = (entry) => entry.terminal || this.results.get(entry.position)?.limit === limit;
    if (outer.aborted) return;
    let done = positions.filter(known).length;
    onProgress({done, total: positions.length});
    // A failed search stops the others of the run, not the caller's signal.
    const controller = new AbortController();
    const stop = () => controller.abort();
    outer.addEventListener('abort', stop);
    const {signal} = controller;
    let next = 0;
    let failure = null;
    const worker = async () => {
      while (!signal.aborted) {
        while (next < positions.length && known(positions[next])) next++;
        if (next >= positions.length) return;
        const ply = next++;
        const entry = positions[ply];
        let result;
        try {
          result = await this.analyse(entry.position, limit, signal);
        } catch (error) {
          if (signal.aborted) return;
          throw error;
        }
        if (signal.aborted) return;
        if (!result?.score) throw new Error(`the engine gave no score for ply ${ply}`);
        const {score, pv = [], bestmove = '', depth} = result;
        this.results.set(entry.position, {score, pv, bestmove, depth, limit});
        done++;
        onProgress({done, total: positions.length, ply});
      }
    };
    const workers = Array.from({length: Math.max(1, this.concurrency)}, () => worker().catch((error) => {
      failure ??= error;
      controller.abort();
    }));
    try {
      await Promise.all(workers);
    } finally {
      outer.removeEventListener('abort', stop);
    }
    if (failure) throw failure;
  }

  // The score of one position, from the side to move's view, or null.
  scoreOf(entry) {
    if (entry.terminal) return entry.terminal === 'checkmate' ? {mate: 0} : {cp: 0};
    return this.results.get(entry.position)?.score ?? null;
  }

  // What is known of the line:
  //   evals[ply]     White's-view score, or null while unknown
  //   values[ply]    White's winning chances (-1..1), or null
  //   best[ply]      {bestmove, pv, depth} of the search there, or null
  //   marks[ply]     the move's judgement ({kind, symbol, nag, name}) or null;
  //                  marks[0] is always null
  //   counts         {white: {inaccuracy, mistake, blunder}, black: {...}}
  //   accuracy       {white, black}: 0..100, null until every position is known
  //   done, total, complete
  report(positions) {
    const evals = positions.map((entry) => toWhite(this.scoreOf(entry), entry.turn));
    const values = evals.map((score) => (score ? winningChances(score) : null));
    const best = positions.map((entry) => {
      const result = entry.terminal ? null : this.results.get(entry.position);
      return result ? {bestmove: result.bestmove, pv: result.pv, depth: result.depth} : null;
    });
    const counts = {white: emptyCount(), black: emptyCount()};
    const marks = evals.map((score, ply) => {
      if (ply === 0) return null;
      const mover = positions[ply - 1].turn;
      const mark = judgeMove(evals[ply - 1], score, mover);
      if (mark) counts[mover === 'w' ? 'white' : 'black'][mark.kind]++;
      return mark;
    });
    const done = evals.filter(Boolean).length;
    return {
      evals,
      values,
      best,
      marks,
      counts,
      accuracy: accuracy(evals, positions[0]?.turn ?? 'w'),
      done,
      total: positions.length,
      complete: done === positions.length,
    };
  }
}

function emptyCount() {
  return {inaccuracy: 0, mistake: 0, blunder: 0};
}

// The ply of the next marked move after `fromPly`, of either side. From past
// the last one it goes round to the first, so pressing on visits every mark
// in turn; null when nothing is marked. With {wrap: false} it stops at the
// end instead (null after the last mark).
export function nextMistake(marks, fromPly, {wrap = true} = {}) {
  for (let ply = fromPly + 1; ply < marks.length; ply++) if (marks[ply]) return ply;
  if (!wrap) return null;
  for (let ply = 0; ply <= Math.min(fromPly, marks.length - 1); ply++) if (marks[ply]) return ply;
  return null;
}
