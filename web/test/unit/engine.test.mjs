// SPDX-License-Identifier: GPL-3.0-or-later
// The page's engine adapter against a stand-in for the engine's lines: one
// search runs, at most one waits, a newer one replaces the waiting one, and
// stop ends what runs and drops what waits, so no `go` is ever sent while a
// search runs, nor left to start after a stop.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {Engine, parseInfo} from '../../src/engine.js';

function fakeEngine() {
  const engine = Object.create(Engine.prototype);
  Object.assign(engine, {listeners: new Set(), current: null, next: null, sent: []});
  engine.send = (line) => {
    if (line.startsWith('go')) assert.equal(engine.sent.filter((l) => l.startsWith('go')).length,
      engine.sent.filter((l) => l === 'bestmove').length, `no go while a search runs: ${line}`);
    engine.sent.push(line);
  };
  engine.answer = (move) => {
    engine.sent.push('bestmove');
    engine.receive(`bestmove ${move}`);
  };
  return engine;
}

test('searches run one at a time; a newer waiting search replaces the older; stop ends all', async () => {
  const engine = fakeEngine();
  const infos = [];
  const a = engine.search('position startpos', 'go infinite', (info) => infos.push(info));
  const b = engine.search('position startpos moves e2e4', 'go depth 5');
  const c = engine.search('position startpos moves d2d4', 'go depth 6');
  assert.equal(await b, null, 'the search replaced while waiting never starts');
  engine.receive('info depth 3 score cp 20 nodes 900 nps 3000 pv e2e4 e7e5');
  assert.deepEqual(infos, [{depth: 3, cp: 20, nodes: 900, nps: 3000, pv: ['e2e4', 'e7e5']}]);
  assert.equal(engine.searching, true);
  engine.answer('e2e4');
  assert.equal(await a, 'e2e4');
  assert.deepEqual(engine.sent.slice(-2), ['position startpos moves d2d4', 'go depth 6']);

  // Stop twice while one runs and another waits: one 'stop' sent, nothing starts after.
  const d = engine.search('position startpos moves c2c4', 'go infinite');
  const stopped = [engine.stop(), engine.stop()];
  assert.equal(await d, null);
  assert.equal(engine.sent.filter((l) => l === 'stop').length, 1);
  engine.answer('d7d5');
  assert.equal(await c, 'd7d5');
  await Promise.all(stopped);
  assert.equal(engine.searching, false);
  assert.equal(engine.sent.filter((l) => l.startsWith('go')).length, 2);
  await engine.stop(); // nothing runs: resolves at once, sends nothing
  assert.equal(engine.sent.filter((l) => l === 'stop').length, 1);
});

test('info lines: the fields there, mate scores, and the line to the end', () => {
  assert.deepEqual(parseInfo('info depth 7 seldepth 12 score mate -3 time 40 pv h7h8q g8h8'),
    {depth: 7, seldepth: 12, mate: -3, time: 40, pv: ['h7h8q', 'g8h8']});
  assert.deepEqual(parseInfo('info string hello'), {});
});
