// SPDX-License-Identifier: GPL-3.0-or-later
// The package from a Node ES module: prints the engine's bestmove for `go depth 4`.
import Brix from 'brix';

const engine = await Brix();
engine.addMessageListener((line) => {
  if (!line.startsWith('bestmove')) return;
  console.log(line);
  engine.terminate();
});
engine.postMessage('position startpos moves e2e4');
engine.postMessage('go depth 4');
