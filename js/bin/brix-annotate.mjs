#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
// brix-annotate: reviews every game of PGN files with the page's own review
// (review.js, winning.js, annotate.js, pgn.js, in ../review/) and writes the
// games annotated as PGN. The positions of all games go to a pool of
// engines (the package's WebAssembly engine, or a UCI program given by
// --engine); several games are in flight at once, so no engine idles while
// the last long game of a file finishes, and the games are written in the
// order they were read.
import {spawn} from 'node:child_process';
import {createRequire} from 'node:module';
import {readFileSync, openSync, writeSync, closeSync} from 'node:fs';
import os from 'node:os';
import {parseArgs} from 'node:util';
import {createInterface} from 'node:readline';
import {Review} from '../review/review.js';
import {Pool} from '../review/pool.js';
import {annotate, reviewLine} from '../review/annotate.js';
import {exportPgn, readGames, treeOf} from '../review/pgn.js';
import {splitGames} from '../review/pgn-split.js';
import {infoScore} from '../review/winning.js';
import {parseInfo} from '../review/engine.js';

const HELP = `Usage: brix-annotate [options] [FILE.pgn ...]

Reviews the main line of every game in the PGN files (standard input when
none is given, or for "-") and writes the games as PGN, annotated as lichess
annotates a game: [%eval] after each move, ?! ? ?? on inaccuracies, mistakes
and blunders with a comment naming the best move and its line as a
variation, and each side's accuracy in the headers WhiteAccuracy and
BlackAccuracy. A game that cannot be read is named on standard error and
left out.

Options:
  --depth N        search each position to depth N (default: 5)
  --movetime MS    search each position for MS milliseconds instead
  --jobs N         engines at once (default: the number of cores, ${os.availableParallelism?.() ?? os.cpus().length} here)
  --engine PATH    a UCI engine to run instead of the package's WebAssembly
                   engine, such as the native brix
  --timeout S      an engine that does not answer for S seconds is restarted
                   (default: 30)
  -o, --output F   write to the file F instead of standard output
  -q, --quiet      no progress bar (there is none when standard error is not
                   a terminal)
  -h, --help       this text

Exit status: 0 when every game was annotated, 1 when a game was left out or
the engine kept failing (the games finished are written), 2 on bad options,
130 on Ctrl-C (the games finished are written).
`;

const say = (text) => process.stderr.write(`brix-annotate: ${text}\n`);

function options() {
  let parsed;
  try {
    parsed = parseArgs({
      allowPositionals: true,
      options: {
        depth: {type: 'string'}, movetime: {type: 'string'}, jobs: {type: 'string'}, engine: {type: 'string'},
        timeout: {type: 'string'}, output: {type: 'string', short: 'o'}, quiet: {type: 'boolean', short: 'q'},
        help: {type: 'boolean', short: 'h'},
      },
    });
  } catch (error) {
    throw new UsageError(error.message);
  }
  const {values, positionals} = parsed;
  const whole = (name, text, min) => {
    if (!/^\d+$/.test(text) || Number(text) < min) throw new UsageError(`--${name} takes a whole number of at least ${min}, not "${text}"`);
    return Number(text);
  };
  if (values.depth !== undefined && values.movetime !== undefined) throw new UsageError('give --depth or --movetime, not both');
  const limit = values.movetime !== undefined ? `movetime ${whole('movetime', values.movetime, 1)}`
    : `depth ${whole('depth', values.depth ?? '5', 1)}`;
  return {
    help: values.help,
    limit,
    jobs: values.jobs === undefined ? os.availableParallelism?.() ?? os.cpus().length : whole('jobs', values.jobs, 1),
    engine: values.engine,
    timeout: 1000 * (values.timeout === undefined ? 30 : whole('timeout', values.timeout, 1)),
    output: values.output,
    quiet: values.quiet,
    files: positionals.length ? positionals : ['-'],
  };
}

class UsageError extends Error {}

// ---- engines ----

// One UCI engine over lines: `transport` starts it and gives
// {send(line), onLine(fn), exited: Promise, kill()}. While a search runs, the
// engine is asked "isready" every few seconds; one that has not answered a
// line for `timeout` ms is taken for hung, and one that exits has crashed:
// either way the search rejects and the pool restarts the engine.
class UciEngine {
  constructor(transport, timeout) {
    this.transport = transport;
    this.timeout = timeout;
    this.io = null;
  }

  async start() {
    const io = await this.transport();
    this.io = io;
    this.lines = [];
    this.waiter = null;
    this.dead = null;
    io.onLine((line) => {
      if (this.io !== io) return;
      this.heard = Date.now();
      this.waiter?.(line);
    });
    io.exited.then((status) => {
      if (this.io !== io) return;
      this.dead = new Error(`the engine exited (status ${status ?? 'unknown'})`);
      this.waiter?.(null);
    });
    io.send('uci');
    await this.until((line) => line === 'uciok');
    io.send('isready');
    await this.until((line) => line === 'readyok');
  }

  // Resolves with the first line `match` accepts; rejects when the engine
  // dies or stays silent for the timeout. `onLine` sees every line before.
  until(match, onLine = () => {}) {
    return new Promise((resolve, reject) => {
      this.heard = Date.now();
      const finish = (error, line) => {
        clearInterval(timer);
        this.waiter = null;
        if (error) reject(error);
        else resolve(line);
      };
      const timer = setInterval(() => {
        if (Date.now() - this.heard > this.timeout) {
          finish(new Error(`the engine did not answer for ${this.timeout / 1000} s`));
        } else {
          this.io.send('isready');
        }
      }, Math.min(5000, this.timeout / 3));
      this.waiter = (line) => {
        if (line === null) return finish(this.dead);
        onLine(line);
        if (match(line)) finish(null, line);
      };
      if (this.dead) finish(this.dead);
    });
  }

  // A search cut short by `signal` (the run stops) is stopped: its answer
  // comes at once and is thrown away.
  async analyse(position, limit, signal) {
    let last = {};
    const io = this.io;
    const stop = () => io.send('stop');
    signal?.addEventListener('abort', stop);
    io.send(position);
    io.send(`go ${limit}`);
    try {
      const line = await this.until((text) => text.startsWith('bestmove'), (text) => {
        if (!text.startsWith('info ')) return;
        const info = parseInfo(text);
        if (infoScore(info)) last = info;
      });
      return {score: infoScore(last), pv: last.pv || [], bestmove: line.split(/\s+/)[1] || '', depth: last.depth};
    } finally {
      signal?.removeEventListener('abort', stop);
    }
  }

  async restart() {
    const old = this.io;
    this.io = null;
    old?.kill();
    await this.start();
  }

  close() {
    const old = this.io;
    this.io = null;
    old?.kill();
  }
}

// A UCI program as a child process.
const programTransport = (path) => async () => {
  const child = spawn(path, [], {stdio: ['pipe', 'pipe', 'ignore']});
  const exited = new Promise((resolve) => {
    child.on('exit', (code, signal) => resolve(signal ?? code));
    child.on('error', (error) => resolve(error.message));
  });
  child.stdin.on('error', () => {}); // a dead engine's pipe; its exit says the rest
  const lines = createInterface({input: child.stdout});
  return {
    send: (line) => child.stdin.writable && child.stdin.write(line + '\n'),
    onLine: (fn) => lines.on('line', fn),
    exited,
    kill: () => child.kill('SIGKILL'),
  };
};

// The package's WebAssembly engine, in this process.
const wasmTransport = () => async () => {
  const Brix = createRequire(import.meta.url)('../brix.js');
  const engine = await Brix();
  let alive = true;
  return {
    send: (line) => alive && engine.postMessage(line),
    onLine: (fn) => engine.addMessageListener(fn),
    exited: engine.exited,
    kill: () => {
      if (alive) engine.terminate();
      alive = false;
    },
  };
};

// ---- the games ----

function readInputs(files) {
  const games = [];
  for (const file of files) {
    const name = file === '-' ? 'standard input' : file;
    let text;
    try {
      text = readFileSync(file === '-' ? 0 : file, 'utf8');
    } catch (error) {
      throw new Error(`cannot read ${name}: ${error.message}`);
    }
    for (const chunk of splitGames(text)) games.push({...chunk, file: name, number: games.length + 1});
  }
  return games;
}

// A game's tree, or null after naming on standard error why it is left out.
function parse(game) {
  try {
    const parsed = readGames(game.text);
    if (parsed.length !== 1) throw new Error(`${parsed.length} games where one was expected`);
    return treeOf(parsed[0]);
  } catch (error) {
    const tag = (name) => game.text.match(new RegExp(`^\\[${name}\\s+"([^"]*)"`, 'm'))?.[1] ?? '?';
    say(`game ${game.number} (${tag('White')} – ${tag('Black')}, ${game.file} line ${game.line}) is left out: ${error.message}`);
    return null;
  }
}

function progressBar(total) {
  const started = Date.now();
  let positions = 0;
  let games = 0;
  let last = 0;
  const draw = (force) => {
    const now = Date.now();
    if (!force && now - last < 200) return;
    last = now;
    const seconds = (now - started) / 1000;
    const rate = positions / Math.max(seconds, 0.001);
    const left = rate > 0 ? Math.round((total.positions - positions) / rate) : null;
    const clock = left === null ? '?' : `${Math.floor(left / 60)}:${String(left % 60).padStart(2, '0')}`;
    const width = 20;
    const filled = Math.round((width * positions) / Math.max(1, total.positions));
    process.stderr.write(`\r[${'#'.repeat(filled)}${'.'.repeat(width - filled)}] ${games}/${total.games} games, ` +
      `${positions}/${total.positions} positions, ${rate.toFixed(1)}/s, ${clock} left \x1b[K`);
  };
  return {
    position() { positions++; draw(false); },
    game() { games++; draw(true); },
    end() { process.stderr.write('\r\x1b[K'); },
  };
}

async function main() {
  let opts;
  try {
    opts = options();
  } catch (error) {
    if (!(error instanceof UsageError)) throw error;
    say(`${error.message} (see --help)`);
    return 2;
  }
  if (opts.help) {
    process.stdout.write(HELP);
    return 0;
  }
  const inputs = readInputs(opts.files);
  if (!inputs.length) {
    say('no game in the input');
    return 1;
  }
  const games = inputs.map((game) => ({...game, tree: parse(game)}));
  const status = games.some((game) => !game.tree) ? 1 : 0;
  const work = games.filter((game) => game.tree);
  if (!work.length) return status;
  for (const game of work) Object.assign(game, reviewLine(game.tree));

  // The output: games in order, each written once every game before it is.
  const out = opts.output ? openSync(opts.output, 'w') : 1;
  let written = 0;
  const flush = (all = false) => {
    while (written < work.length && work[written].done) writeSync(out, work[written++].done + '\n');
    if (all) for (const game of work.slice(written)) if (game.done) writeSync(out, game.done + '\n');
  };

  const transport = opts.engine ? programTransport(opts.engine) : wasmTransport();
  const engines = Array.from({length: Math.min(opts.jobs, Math.max(1, work.reduce((n, g) => n + g.positions.length, 0)))},
    () => new UciEngine(transport, opts.timeout));
  const pool = new Pool(engines, {
    onRestart: (engine, error) => say(`${error.message}; restarting it and searching the position again`),
  });
  const finish = () => {
    pool.engines.forEach((engine) => engine.close());
  };
  const bar = process.stderr.isTTY && !opts.quiet ? progressBar({games: work.length,
    positions: work.reduce((n, game) => n + game.positions.filter((p) => !p.terminal).length, 0)}) : null;
  process.on('SIGINT', () => {
    bar?.end();
    flush(true);
    if (opts.output) closeSync(out);
    finish();
    say(`interrupted: ${work.filter((game) => game.done).length} of ${work.length} games written`);
    process.exit(130);
  });

  try {
    await Promise.all(engines.map((engine) => engine.start()));
  } catch (error) {
    finish();
    say(`the engine could not start: ${error.message}`);
    return 1;
  }

  // Several games in flight, so that the pool always has positions to search.
  const controller = new AbortController();
  let next = 0;
  let failure = null;
  const reviewGames = async () => {
    while (next < work.length && !failure) {
      const game = work[next++];
      const review = new Review(pool.analyse, {concurrency: pool.size});
      const report = await review.run(game.positions, {limit: opts.limit, signal: controller.signal,
        onProgress: ({ply}) => ply !== undefined && bar?.position()});
      if (!report.complete) return;
      annotate(game.tree, game.nodes, report);
      game.done = exportPgn(game.tree);
      bar?.game();
      flush();
    }
  };
  await Promise.all(Array.from({length: Math.min(pool.size + 1, work.length)}, () => reviewGames().catch((error) => {
    failure ??= error;
    controller.abort();
  })));
  bar?.end();
  flush(true);
  if (opts.output) closeSync(out);
  finish();
  if (failure) {
    say(`stopped: ${failure.message}`);
    return 1;
  }
  return status;
}

main().then((status) => process.exit(status), (error) => {
  say(error.message);
  process.exit(1);
});
