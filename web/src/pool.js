// SPDX-License-Identifier: GPL-3.0-or-later
// A pool of engines: each search goes to the next free engine, in the order
// the searches were asked for. The page's review and brix-annotate run
// their positions through one.
//
//   const pool = new Pool(engines, {attempts: 3});
//   const review = new Review(pool.analyse, {concurrency: pool.size});
//   pool.size; pool.busy        engines in all, engines searching now
//   await pool.close()
//
// Each engine is {analyse(position, limit, signal), restart(), close()}
// (restart and close optional): analyse as Review takes it. An engine whose
// search fails (it crashed, or stopped answering and its adapter gave up on
// it) is restarted and the position searched again, on whichever engine is
// free first; after `attempts` failures of one position the search rejects
// with the last error, so a broken engine ends a review instead of looping.
// A search whose signal aborts while it waits never reaches an engine.

export class Pool {
  constructor(engines, {attempts = 3, onRestart = () => {}} = {}) {
    if (!engines.length) throw new Error('a pool needs at least one engine');
    this.engines = engines;
    this.free = engines.slice();
    this.waiting = []; // resolvers of searches waiting for an engine, first come first served
    this.attempts = attempts;
    this.onRestart = onRestart;
    this.analyse = this.analyse.bind(this);
  }

  get size() {
    return this.engines.length;
  }

  get busy() {
    return this.engines.length - this.free.length;
  }

  take(signal) {
    if (this.free.length) return Promise.resolve(this.free.shift());
    return new Promise((resolve, reject) => {
      const waiter = {resolve, reject};
      const onAbort = () => {
        const index = this.waiting.indexOf(waiter);
        if (index >= 0) this.waiting.splice(index, 1);
        reject(new Error('the search was cancelled'));
      };
      waiter.resolve = (engine) => {
        signal?.removeEventListener('abort', onAbort);
        resolve(engine);
      };
      signal?.addEventListener('abort', onAbort);
      this.waiting.push(waiter);
    });
  }

  give(engine) {
    const waiter = this.waiting.shift();
    if (waiter) waiter.resolve(engine);
    else this.free.push(engine);
  }

  async analyse(position, limit, signal) {
    let lastError;
    for (let attempt = 1; attempt <= this.attempts; attempt++) {
      if (signal?.aborted) throw new Error('the search was cancelled');
      const engine = await this.take(signal);
      try {
        return await engine.analyse(position, limit, signal);
      } catch (error) {
        if (signal?.aborted) throw error;
        lastError = error;
        this.onRestart(engine, error, attempt);
        try {
          await engine.restart?.();
        } catch (restartError) {
          lastError = restartError;
        }
      } finally {
        this.give(engine);
      }
    }
    throw new Error(`the engine failed ${this.attempts} times on one position (${position}): ${lastError?.message ?? lastError}`);
  }

  async close() {
    await Promise.all(this.engines.map((engine) => engine.close?.()));
  }
}

// How many engines a review runs when the person leaves it to the page: one
// a core (`cores`, navigator.hardwareConcurrency), at most 8, and at most
// two a gigabyte of the device's memory where the browser tells it
// (`memoryGB`, navigator.deviceMemory: Chromium's, rounded down and capped
// at 8), so that a phone with 1 GB reviews on two engines.
export function autoWorkers({cores, memoryGB} = {}) {
  let count = Math.min(8, Math.max(1, Math.floor(cores) || 1));
  if (memoryGB > 0) count = Math.min(count, Math.max(1, Math.floor(memoryGB * 2)));
  return count;
}
