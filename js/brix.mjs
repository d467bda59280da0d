// SPDX-License-Identifier: GPL-3.0-or-later
// The engine for pages, as an ES module:
//   import Brix from 'brix';
//   const engine = await Brix();
//   engine.addMessageListener(line => ...); engine.postMessage('go depth 5');
//   engine.removeMessageListener(fn); engine.terminate();
// The engine runs in a worker of its own (brix.host-worker.js), which loads
// emscripten's classic glue (brix.js) by importScripts; the glue starts its
// threads' workers (brix.worker.js) and fetches brix.wasm. Every file is
// named by new URL('./file', import.meta.url), which Vite and webpack follow:
// they emit the file and put its address here; unbundled, or after a bundler
// that leaves these lines as they are, the files sit beside this module.

export default function Brix() {
  return new Promise((resolve, reject) => {
    const worker = new Worker(new URL('./brix.host-worker.js', import.meta.url));
    const listeners = [];
    let started = false;
    const engine = {
      addMessageListener(listener) {
        listeners.push(listener);
      },
      removeMessageListener(listener) {
        const index = listeners.indexOf(listener);
        if (index >= 0) listeners.splice(index, 1);
      },
      postMessage(line) {
        worker.postMessage(String(line));
      },
      terminate() {
        worker.terminate();
      },
    };
    worker.onmessage = (event) => {
      const message = event.data;
      if (message.type === 'line') {
        listeners.slice().forEach((listener) => listener(message.line));
      } else if (message.type === 'ready') {
        started = true;
        resolve(engine);
      } else if (message.type === 'error') {
        worker.terminate();
        reject(new Error(message.message));
      }
    };
    // Once the engine runs, its errors go to the console as any worker's do.
    worker.onerror = (event) => {
      if (started) return;
      event.preventDefault();
      worker.terminate();
      reject(new Error(event.message ? `Brix: the engine's worker failed: ${event.message}` : 'Brix: brix.host-worker.js could not be loaded'));
    };
    worker.postMessage({
      script: new URL('./brix.js', import.meta.url).href,
      worker: new URL('./brix.worker.js', import.meta.url).href,
      wasm: new URL('./brix.wasm', import.meta.url).href,
    });
  });
}
