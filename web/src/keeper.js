// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps the game a tab shows in the library, within a second of each change,
// so that a reload, a closed tab or a crash comes back to it. Each tab keeps
// its own game: the tab remembers its game's id (sessionStorage, which a
// reload keeps), a tab that starts afresh takes the game last changed unless
// another tab shows it (asked over a BroadcastChannel), and a save that
// finds the game changed by another tab goes to a new game (Store.save).
const CHANNEL = 'brix-games';
const TAB_KEY = 'brix-game';
const LAST_KEY = 'brix-last-game';
const DELAY = 300; // ms from a change to its save

export class Keeper {
  // store: a Store or null (nothing is kept); onForked(): a save went to a new
  // game; onError(error): a save failed.
  constructor(store, {onForked = () => {}, onError = () => {}, onSaved = () => {}} = {}) {
    this.store = store;
    this.id = null;
    this.rev = 0;
    this.timer = null;
    this.snapshot = null;
    this.last = null; // the text this tab last saved of its game
    this.saving = Promise.resolve();
    this.failed = false; // the last save was refused
    Object.assign(this, {onForked, onError, onSaved});
    this.channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel(CHANNEL) : null;
    this.channel?.addEventListener('message', ({data}) => {
      if (data.ask != null && data.ask === this.id) this.channel.postMessage({mine: data.ask});
    });
    addEventListener('pagehide', () => this.flush());
    document.addEventListener('visibilitychange', () => document.visibilityState === 'hidden' && this.flush());
  }

  // Are the tab's games kept? Not where the browser keeps nothing, nor
  // while it refuses to save.
  get keeps() {
    return Boolean(this.store) && !this.failed;
  }

  // Does another tab show game `id`? It answers within a moment if so.
  elsewhere(id) {
    if (!this.channel) return Promise.resolve(false);
    return new Promise((resolve) => {
      const listen = ({data}) => {
        if (data.mine === id) finish(true);
      };
      const finish = (answer) => {
        clearTimeout(timer);
        this.channel.removeEventListener('message', listen);
        resolve(answer);
      };
      const timer = setTimeout(() => finish(false), 250);
      this.channel.addEventListener('message', listen);
      this.channel.postMessage({ask: id});
    });
  }

  // The game to show at start-up, {id, game, text}, or null.
  async restore() {
    if (!this.store) return null;
    for (const key of [sessionStorage.getItem(TAB_KEY), localStorage.getItem(LAST_KEY)]) {
      const id = Number(key);
      if (!key || !Number.isInteger(id)) continue;
      const [game, text] = await Promise.all([this.store.game(id), this.store.text(id)]);
      if (!game || !text) continue;
      if (await this.elsewhere(id)) {
        // Another tab shows it (a duplicated tab, or a second one): this tab
        // starts from a copy, its own game from its first change.
        if (key === sessionStorage.getItem(TAB_KEY)) {
          this.use(null);
          return {id: null, game, text};
        }
        continue;
      }
      return {id, game, text};
    }
    return null;
  }

  // From now on the tab shows game `id` (null: a new game, kept from its
  // first change).
  use(id, rev = 0) {
    clearTimeout(this.timer);
    this.timer = null;
    this.snapshot = null;
    this.last = null;
    this.remember(id, rev);
  }

  remember(id, rev) {
    this.id = id;
    this.rev = rev;
    if (id == null) sessionStorage.removeItem(TAB_KEY);
    else sessionStorage.setItem(TAB_KEY, String(id));
  }

  // The game changed: snapshot() gives {record, text} when the save runs,
  // DELAY after the first change not yet saved (changes that follow it
  // closely, a review's results one after another, go in the same save).
  changed(snapshot) {
    if (!this.store) return;
    this.snapshot = snapshot;
    this.timer ??= setTimeout(() => this.flush(), DELAY);
  }

  // Saves the pending change now; resolves when it is saved.
  flush() {
    clearTimeout(this.timer);
    this.timer = null;
    const snapshot = this.snapshot;
    this.snapshot = null;
    if (snapshot) this.saving = this.saving.then(() => this.save(snapshot()));
    return this.saving;
  }

  // A save that would write what this tab last wrote is left out: it would
  // only raise the game's revision, and another tab that opened the game in
  // the meantime would find its own next save refused as a stale one.
  async save(taken) {
    if (!taken) return;
    const text = JSON.stringify(taken.text);
    if (this.id !== null && text === this.last) return;
    const start = performance.now();
    try {
      const {id, rev, forked} = await this.store.save(this.id, this.rev, taken.record, taken.text);
      this.remember(id, rev);
      this.last = text;
      this.failed = false;
      localStorage.setItem(LAST_KEY, String(id));
      performance.measure('brix-save', {start, detail: {id}}); // how long saves take, for the tests' figures
      if (forked) this.onForked();
      this.onSaved(id);
    } catch (error) {
      this.failed = true;
      this.onError(error);
    }
  }
}
