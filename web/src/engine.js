// SPDX-License-Identifier: GPL-3.0-or-later
// The page's side of the engine: lines to and from the engine's worker, and
// searches one at a time. The engine refuses a `go` while a search runs, so
// a search waits for the previous one's `bestmove`; a newer search replaces
// one still waiting.

export class Engine {
  constructor(workerUrl = 'engine-worker.js') {
    this.listeners = new Set();
    this.current = null; // {position, go, onInfo, resolve} of the running search
    this.next = null; // the search that starts when the running one ends
    this.worker = null;
    this.direct = null;
    this.ready = this.startWorker(workerUrl).catch((error) => {
      // Where this browser cannot start the engine's threads from inside a
      // worker, the engine runs from the page: its command loop has a thread
      // of its own there too, so the page still does not wait on a search.
      if (!window.crossOriginIsolated) throw error;
      console.warn(`The engine's worker failed (${error.message}); starting the engine on the page`);
      return this.startDirect();
    });
  }

  startWorker(url) {
    this.worker = new Worker(url);
    return new Promise((resolve, reject) => {
      this.worker.onmessage = (event) => {
        const message = event.data;
        if (message.type === 'ready') {
          resolve();
          // A worker that fails later (the engine aborted) ends the search it
          // ran with no best move, so that its caller does not wait forever.
          this.worker.onerror = (event) => {
            event.preventDefault();
            this.fail();
          };
        }
        else if (message.type === 'error') reject(new Error(message.message));
        else if (message.type === 'line') this.receive(message.line);
      };
      this.worker.onerror = (event) => {
        event.preventDefault();
        reject(new Error(event.message || 'the engine\'s worker failed to load'));
      };
    }).catch((error) => {
      this.worker.terminate();
      this.worker = null;
      throw error;
    });
  }

  async startDirect() {
    if (typeof window.Brix !== 'function') {
      await new Promise((resolve, reject) => {
        const script = document.createElement('script');
        script.src = 'brix.js';
        script.onload = resolve;
        script.onerror = () => reject(new Error('brix.js could not be loaded'));
        document.head.append(script);
      });
    }
    this.direct = await window.Brix();
    this.direct.addMessageListener((line) => this.receive(line));
  }

  onLine(listener) {
    this.listeners.add(listener);
  }

  send(command) {
    if (this.worker) this.worker.postMessage(command);
    else if (this.direct) this.direct.postMessage(command);
  }

  receive(line) {
    for (const listener of this.listeners) listener(line);
    const search = this.current;
    if (!search) return;
    if (line.startsWith('info ')) {
      search.onInfo(parseInfo(line));
    } else if (line.startsWith('bestmove')) {
      this.current = null;
      search.resolve(line.split(/\s+/)[1] || '');
      this.startNext();
    }
  }

  fail() {
    const search = this.current;
    this.current = null;
    this.next?.resolve(null);
    this.next = null;
    search?.resolve(null);
  }

  startNext() {
    if (this.current || !this.next) return;
    const search = this.next;
    this.next = null;
    this.current = search;
    this.send(search.position);
    this.send(search.go);
  }

  // Runs `position` + `go` once the running search has ended; resolves with
  // the best move (UCI text), or with null when the search never started
  // because a later one (or a stop) took its place. onInfo receives each
  // parsed info line. At most one search waits: the engine never has two
  // queued behind the one it runs.
  search(position, go, onInfo = () => {}) {
    this.next?.resolve(null);
    return new Promise((resolve) => {
      this.next = {position, go, onInfo, resolve};
      this.startNext();
    });
  }

  get searching() {
    return this.current !== null;
  }

  // Ends the running search (its promise resolves with its bestmove), drops
  // the one waiting, and resolves once no search runs any more.
  stop() {
    this.next?.resolve(null);
    this.next = null;
    if (!this.current) return Promise.resolve();
    if (!this.current.stopping) {
      this.current.stopping = true;
      this.send('stop');
    }
    const running = this.current;
    return new Promise((resolve) => {
      const resolveWhenDone = running.resolve;
      running.resolve = (best) => {
        resolveWhenDone(best);
        resolve();
      };
    });
  }

  terminate() {
    this.worker?.terminate();
    this.direct?.terminate();
    this.worker = this.direct = null;
  }
}

// "info depth 5 score cp -12 nps 1000 nodes 500 pv e2e4 e7e5" as an object;
// fields that are absent stay undefined.
export function parseInfo(line) {
  const words = line.trim().split(/\s+/);
  const info = {};
  for (let i = 1; i < words.length; i++) {
    const word = words[i];
    if (word === 'pv') {
      info.pv = words.slice(i + 1);
      break;
    }
    if (word === 'score') {
      const kind = words[i + 1];
      const value = Number(words[i + 2]);
      if (kind === 'cp') info.cp = value;
      else if (kind === 'mate') info.mate = value;
      i += 2;
    } else if (['depth', 'seldepth', 'nodes', 'nps', 'time', 'multipv', 'hashfull'].includes(word)) {
      info[word] = Number(words[i + 1]);
      i += 1;
    }
  }
  return info;
}
