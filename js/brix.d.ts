// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's JavaScript interface, as require('brix') gives it.
declare namespace Brix {
  /** Where the engine's files are, for the classic script in a Web Worker; Node and the ES module for pages find them themselves. */
  interface Options {
    /** The address of brix.js, from which the threads' workers load it again. */
    mainScriptUrlOrBlob?: string;
    /** The address of one of the engine's files (brix.wasm, brix.worker.js). */
    locateFile?(name: string, prefix: string): string;
  }

  /** One engine: UCI lines in, UCI lines out, without their line ends. */
  interface Engine {
    postMessage(line: string): void;
    addMessageListener(listener: (line: string) => void): void;
    removeMessageListener(listener: (line: string) => void): void;
    /** Ends the engine and its threads at once. */
    terminate(): void;
  }
}

/** Starts an engine; rejects where there are no threads (a page that is not cross-origin isolated). */
declare function Brix(options?: Brix.Options): Promise<Brix.Engine>;

export = Brix;
