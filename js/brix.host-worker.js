// SPDX-License-Identifier: GPL-3.0-or-later
// The worker in which brix.mjs runs the engine, a classic worker script: its
// first message gives the addresses of the glue, of the threads' worker and
// of the .wasm ({script, worker, wasm}); every later one is a line of input.
// It answers {type: 'ready'} or {type: 'error', message}, then
// {type: 'line', line} for each line of output.
'use strict';

let engine = null;

async function start(files) {
  let threadWorker = files.worker;
  // A bundler may inline a small file as a data: URL; a worker started from
  // one has no origin of its own and cannot load the glue, one started from
  // a blob: URL of the same text can.
  if (/^data:/.test(threadWorker)) {
    threadWorker = URL.createObjectURL(await (await fetch(threadWorker)).blob());
  }
  importScripts(files.script);
  engine = await Brix({
    mainScriptUrlOrBlob: files.script,
    locateFile: (name) => (/\.wasm$/.test(name) ? files.wasm : /\.worker\.js$/.test(name) ? threadWorker : new URL(name, files.script).href),
  });
  engine.addMessageListener((line) => postMessage({type: 'line', line}));
  postMessage({type: 'ready'});
}

let started = false;
self.onmessage = (event) => {
  if (engine) {
    engine.postMessage(event.data);
  } else if (!started) {
    started = true;
    start(event.data).catch((error) => postMessage({type: 'error', message: String((error && error.message) || error)}));
  }
};
