// SPDX-License-Identifier: GPL-3.0-or-later
// brix-annotate end to end, on the games of tests/data: the WebAssembly
// engine and the native one give the same output whatever --jobs; a bad
// game is named and left out; an engine that dies or hangs is restarted,
// one that keeps failing ends the run; Ctrl-C keeps the finished games.
//   node --test js/test/   (BRIX_NPM the package folder, default build-wasm/npm;
//                           BRIX_NATIVE the native engine, default build/app/brix)
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import {chmodSync, mkdtempSync, readFileSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';

const repo = resolve(fileURLToPath(new URL('../..', import.meta.url)));
const npm = resolve(process.env.BRIX_NPM || join(repo, 'build-wasm/npm'));
const native = resolve(process.env.BRIX_NATIVE || join(repo, 'build/app/brix'));
const bin = join(npm, 'bin/brix-annotate.mjs');
const {exportPgn, importPgn, readGames} = await import(join(npm, 'review/pgn.js'));
const {Chess} = await import('chess.js').catch(() => import(join(repo, 'web/node_modules/chess.js/dist/esm/chess.js')));

const data = (name) => readFileSync(join(repo, 'tests/data', name), 'utf8');
const games = data('immortal-game.pgn') + '\n' + data('fischer-spassky-1972-6.pgn');
const bad = '[Event "Bad"]\n[White "Illegal"]\n[Black "Move"]\n\n1. e4 e5 2. Ke3 *\n';
const tmp = mkdtempSync(join(tmpdir(), 'brix-annotate-'));

// Runs brix-annotate; resolves with {status, stdout, stderr}. `onStdout`
// sees the output as it comes, with the child.
function run(args, {input = '', onStdout = () => {}, timeout = 300000} = {}) {
  return new Promise((done, fail) => {
    const child = spawn(process.execPath, [bin, ...args], {stdio: ['pipe', 'pipe', 'pipe']});
    let stdout = '';
    let stderr = '';
    const timer = setTimeout(() => {
      child.kill('SIGKILL');
      fail(new Error(`brix-annotate ${args.join(' ')} did not end: ${stderr}`));
    }, timeout);
    child.stdout.on('data', (chunk) => {
      stdout += chunk;
      onStdout(stdout, child);
    });
    child.stderr.on('data', (chunk) => (stderr += chunk));
    child.on('close', (status, signal) => {
      clearTimeout(timer);
      done({status: status ?? signal, stdout, stderr});
    });
    child.stdin.end(input);
  });
}

// A UCI engine in front of the native one, written as a script: `behaviour`
// is the body of a function (line, count) run on each command, returning
// true to pass the line on; count is the number of "go" so far, over every
// start of the script (kept in a file).
function fakeEngine(name, behaviour) {
  const path = join(tmp, name);
  const counter = join(tmp, `${name}.count`);
  writeFileSync(counter, '0');
  writeFileSync(path, `#!${process.execPath}
const {spawn} = require('child_process');
const fs = require('fs');
const engine = spawn(${JSON.stringify(native)}, [], {stdio: ['pipe', 'inherit', 'inherit']});
engine.on('exit', (code) => process.exit(code ?? 1));
require('readline').createInterface({input: process.stdin}).on('line', (line) => {
  let count = Number(fs.readFileSync(${JSON.stringify(counter)}, 'utf8'));
  if (line.startsWith('go')) fs.writeFileSync(${JSON.stringify(counter)}, String(++count));
  if ((function (line, count) { ${behaviour}\n  })(line, count)) engine.stdin.write(line + '\\n');
});
`);
  chmodSync(path, 0o755);
  return path;
}

let reference; // the native engine's output at depth 3, one job

test('the same annotated games from the WebAssembly and the native engine, whatever --jobs; a bad game named and left out', async () => {
  const input = games.replace('[Event "World', bad + '\n[Event "World');
  const file = join(tmp, 'games.pgn');
  writeFileSync(file, input);
  const one = await run(['--engine', native, '--depth', '3', '--jobs', '1', file]);
  assert.equal(one.status, 1, one.stderr);
  assert.match(one.stderr, /game 2 \(Illegal – Move, .*games\.pgn line \d+\) is left out: Move 2\. Ke3 is not legal after 1\.\.\. e5/);
  reference = one.stdout;
  const out = join(tmp, 'out.pgn');
  const [two, wasm] = await Promise.all([
    run(['--engine', native, '--depth', '3', '--jobs', '3', '-o', out], {input}),
    run(['--depth', '3', '--jobs', '2', file]),
  ]);
  assert.equal(readFileSync(out, 'utf8'), reference);
  assert.equal(two.stdout, '');
  assert.equal(wasm.stdout, reference);

  // Two games, annotated: headers kept, an eval on every move, marks with
  // their best move and line; read back by the page's reader to the same
  // text, and by chess.js to the same moves.
  const annotated = readGames(reference);
  assert.equal(annotated.length, 2);
  assert.equal(annotated[1].tags.Site, 'Reykjavik ISL');
  for (const [index, source] of [[0, 'immortal-game.pgn'], [1, 'fischer-spassky-1972-6.pgn']]) {
    const text = reference.split(/\n(?=\[Event )/)[index];
    const tree = importPgn(text);
    assert.equal(exportPgn(tree), text.trimEnd() + '\n');
    const main = tree.mainLine();
    assert.equal(main.length, importPgn(data(source)).mainLine().length);
    assert.ok(main.every((node) => node.evalText !== ''), 'an eval on every move');
    const marked = main.filter((node) => node.nags.some((nag) => [2, 4, 6].includes(nag)));
    assert.ok(marked.length > 0);
    for (const node of marked) {
      assert.match(node.comment, /^(Inaccuracy|Mistake|Blunder)\.( \S+ was best\.)?/);
      const best = node.comment.match(/ (\S+) was best\./)?.[1];
      if (best) assert.ok(node.parent.children.some((child) => child !== node && child.move.san === best), `${best} as a variation`);
    }
    assert.match(tree.header('WhiteAccuracy'), /^\d+$/);
    assert.match(tree.header('BlackAccuracy'), /^\d+$/);
    const chess = new Chess();
    chess.loadPgn(text);
    assert.deepEqual(chess.history(), main.map((node) => node.move.san));
  }
});

test('an engine that dies mid-run is restarted and its position searched again; one that keeps failing or hangs ends the run', async () => {
  assert.ok(reference, 'the first test ran');
  const dies = fakeEngine('dies', 'if (count === 5 && line.startsWith("go")) process.exit(3); return true;');
  const input = games;
  const revived = await run(['--engine', dies, '--depth', '3', '--jobs', '2'], {input});
  assert.equal(revived.status, 0, revived.stderr);
  assert.match(revived.stderr, /the engine exited \(status 3\); restarting it and searching the position again/);
  assert.equal(revived.stdout, reference);

  const always = fakeEngine('always', 'if (line.startsWith("go")) process.exit(4); return true;');
  const broken = await run(['--engine', always, '--depth', '3', '--jobs', '2'], {input});
  assert.equal(broken.status, 1);
  assert.match(broken.stderr, /stopped: the engine failed 3 times on one position \(position startpos[^)]*\): the engine exited \(status 4\)/);
  assert.equal(broken.stdout, '');

  const silent = fakeEngine('silent', 'return count === 0;'); // deaf and dumb from its first search on
  const hung = await run(['--engine', silent, '--depth', '3', '--jobs', '1', '--timeout', '1'], {input, timeout: 60000});
  assert.equal(hung.status, 1);
  assert.match(hung.stderr, /the engine did not answer for 1 s/);

  const missing = await run(['--engine', join(tmp, 'no-such-engine'), '--depth', '3'], {input});
  assert.equal(missing.status, 1);
  assert.match(missing.stderr, /the engine could not start: the engine exited/);
  assert.doesNotMatch(missing.stderr + broken.stderr + hung.stderr, /\n\s+at /, 'no stack trace');
});

test('Ctrl-C writes the games already finished and exits at once; --help; bad options', async () => {
  const many = Array.from({length: 6}, () => games).join('\n');
  let sent = false;
  const interrupted = await run(['--engine', native, '--depth', '4', '--jobs', '1'], {
    input: many,
    onStdout: (text, child) => {
      if (!sent && / (1-0|0-1|1\/2-1\/2|\*)\n\n/.test(text)) {
        sent = true;
        child.kill('SIGINT');
      }
    },
  });
  assert.equal(interrupted.status, 130, interrupted.stderr);
  const kept = readGames(interrupted.stdout);
  assert.ok(kept.length >= 1 && kept.length < 12, `${kept.length} games kept`);
  assert.match(interrupted.stderr, /interrupted: \d+ of 12 games written/);
  assert.doesNotMatch(interrupted.stderr, /\n\s+at /);

  const help = await run(['--help']);
  assert.equal(help.status, 0);
  assert.match(help.stdout, /^Usage: brix-annotate /);
  for (const args of [['--depth', 'x'], ['--depth', '3', '--movetime', '100'], ['--jobs', '0'], ['--frobnicate']]) {
    const wrong = await run(args);
    assert.equal(wrong.status, 2, args.join(' '));
    assert.match(wrong.stderr, /^brix-annotate: .*\(see --help\)\n$/);
  }
});
