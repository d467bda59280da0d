// SPDX-License-Identifier: GPL-3.0-or-later
// Every documented call, typed through `import` (tsc --noEmit only).
import Brix, {type Engine} from 'brix';

const engine: Engine = await Brix();
const listener = (line: string): void => {
  if (line.startsWith('bestmove')) engine.terminate();
};
engine.addMessageListener(listener);
engine.postMessage('go depth 5');
engine.removeMessageListener(listener);
engine.terminate();
await Brix({mainScriptUrlOrBlob: '/brix.js', locateFile: (name: string) => `/engine/${name}`});
// @ts-expect-error a line is a string
engine.postMessage(5);
// @ts-expect-error a listener takes the line
engine.addMessageListener((line: number) => line);
// @ts-expect-error no such call
engine.send('uci');
