// SPDX-License-Identifier: GPL-3.0-or-later
// Every documented call, typed through `require` (tsc --noEmit only).
import Brix = require('brix');

Brix().then((engine: Brix.Engine) => {
  const listener = (line: string): void => {
    if (line.startsWith('bestmove')) engine.terminate();
  };
  engine.addMessageListener(listener);
  engine.postMessage('go depth 5');
  engine.removeMessageListener(listener);
  engine.terminate();
  // @ts-expect-error a line is a string
  engine.postMessage(5);
});
// @ts-expect-error options are an object
Brix('brix.wasm');
