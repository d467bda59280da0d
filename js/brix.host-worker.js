// SPDX-License-Identifier: GPL-3.0-or-later
// The worker in which brix.mjs runs the engine, a classic worker script: its
// first message gives the addresses of the glue, of the threads' worker and
// of the .wasm ({script, worker, wasm}); every later one is a line of input.
// It answers {type: 'ready'} or {type: 'error', message}, then
// {type: 'line', line} for each line of output.
'use strict';

let engine = null;
let files = null;

async function start() {
  // The threads' worker script is fetched here and started from a blob: URL
  // of its text. A bundler may inline it as a data: URL, and a worker started
  // from one has no origin of its own and cannot load the glue. And the glue
  // makes its workers before it listens for their errors: one whose script
  // cannot be loaded would leave the start waiting for ever.
  const response = await fetch(files.worker);
  if (!response.ok) throw new Error(`HTTP ${response.status} for ${files.worker}`);
  const threadWorker = URL.createObjectURL(await response.blob());
  importScripts(files.script);
  engine = await Brix({
    mainScriptUrlOrBlob: files.script,
    locateFile: (name) => (/\.wasm$/.test(name) ? files.wasm : /\.worker\.js$/.test(name) ? threadWorker : new URL(name, files.script).href),
  });
  engine.addMessageListener((line) => postMessage({type: 'line', line}));
  postMessage({type: 'ready'});
}

// The start failed: a file that cannot be had is named (the glue's own
// error would not say which), otherwise the error is passed on.
let failed = false;
async function fail(error) {
  if (failed) return;
  failed = true;
  let message = String((error && error.message) || error);
  for (const url of [files.script, files.worker, files.wasm]) {
    if (/^data:/.test(url)) continue;
    const response = await fetch(url, {method: 'HEAD'}).catch(() => null);
    if (!response || !response.ok) {
      message = `Brix: ${url} could not be loaded${response ? ` (HTTP ${response.status})` : ''}`;
      break;
    }
  }
  postMessage({type: 'error', message});
}

// Until the engine has started, an error that escapes the glue ends the
// start: the glue throws a thread's worker's error event when that worker
// cannot be loaded.
self.onerror = (message, source, line, column, error) => {
  if (engine) return false;
  fail(error && error.target && error.target !== self ? 'Brix: a thread\'s worker failed' : message);
  return true;
};

self.onmessage = (event) => {
  if (engine) {
    engine.postMessage(event.data);
  } else if (!files) {
    files = event.data;
    start().catch(fail);
  }
};
