// SPDX-License-Identifier: GPL-3.0-or-later
// The package from a CommonJS script: prints the engine's bestmove for `go depth 4`.
'use strict';
const Brix = require('brix');

Brix().then((engine) => {
  engine.addMessageListener((line) => {
    if (!line.startsWith('bestmove')) return;
    console.log(line);
    engine.terminate();
  });
  engine.postMessage('position startpos moves d2d4');
  engine.postMessage('go depth 4');
});
