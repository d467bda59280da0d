// SPDX-License-Identifier: GPL-3.0-or-later
// brix-annotate's games per minute, side by side: the games of tests/data
// repeated up to --games games (default 200; the search is exact and keeps
// nothing between positions, so a repeated game costs what a new one of its
// length does), at --depth (default 4), with each --jobs count (default 1,2)
// on the native engine and on the package's WebAssembly engine; every run's
// output must be the same.
//   node web/bench/annotate-rate.mjs [--games 200] [--depth 4] [--jobs 1,2] [--engines native,wasm]
//   BRIX_NPM the package folder (build-wasm/npm), BRIX_NATIVE the native engine (build/app/brix)
import {spawnSync} from 'node:child_process';
import {readdirSync, readFileSync} from 'node:fs';
import {dirname, join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';
import {parseArgs} from 'node:util';

const repo = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const npm = resolve(process.env.BRIX_NPM || join(repo, 'build-wasm/npm'));
const native = resolve(process.env.BRIX_NATIVE || join(repo, 'build/app/brix'));
const {values} = parseArgs({options: {games: {type: 'string', default: '200'}, depth: {type: 'string', default: '4'},
  jobs: {type: 'string', default: '1,2'}, engines: {type: 'string', default: 'native,wasm'}}});

const sources = readdirSync(join(repo, 'tests/data')).filter((name) => name.endsWith('.pgn')).sort()
  .map((name) => readFileSync(join(repo, 'tests/data', name), 'utf8').trim());
const count = Number(values.games);
const input = Array.from({length: count}, (_, i) => sources[i % sources.length]).join('\n\n') + '\n';

let reference = null;
for (const engine of values.engines.split(',')) {
  const first = new Map();
  for (const jobs of values.jobs.split(',').map(Number)) {
    const args = [join(npm, 'bin/brix-annotate.mjs'), '--depth', values.depth, '--jobs', String(jobs)];
    if (engine === 'native') args.push('--engine', native);
    const started = process.hrtime.bigint();
    const run = spawnSync(process.execPath, args, {input, encoding: 'utf8', maxBuffer: 1 << 30});
    const seconds = Number(process.hrtime.bigint() - started) / 1e9;
    if (run.status !== 0) throw new Error(`brix-annotate ${args.slice(1).join(' ')} failed (${run.status}): ${run.stderr}`);
    reference ??= run.stdout;
    const perMinute = (60 * count) / seconds;
    first.set(engine, first.get(engine) ?? perMinute);
    console.log(`${engine.padEnd(6)} --jobs ${jobs}: ${count} games at depth ${values.depth} in ${seconds.toFixed(1)} s, ` +
      `${perMinute.toFixed(1)} games a minute (${(perMinute / first.get(engine)).toFixed(2)}x the first row); ` +
      `${run.stdout === reference ? 'the same output' : 'A DIFFERENT OUTPUT'}`);
    if (run.stdout !== reference) process.exitCode = 1;
  }
}
