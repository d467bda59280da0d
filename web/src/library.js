// SPDX-License-Identifier: GPL-3.0-or-later
// The library on the page: every game imported, played or built on the board,
// kept in the browser (store.js). Its list (players, event, date, result,
// opening, reviewed) with a filter; open, delete with an undo, export one
// game or all as PGN. PGN files are read in the library's worker, with a
// progress bar, so the board stays free however big the file; the worker
// also builds the opening names' table.
import {columns, matches, withOpeningHeaders} from './library-records.js';
import {openingOf} from './openings.js';
import {download} from './pgn-panel.js';

const count = (n) => `${n} game${n === 1 ? '' : 's'}`;

const $ = (id) => document.getElementById(id);
const PAGE = 50; // rows shown at a time

export class Library {
  // store: a Store or null; app: {open(id), current(): the game's id or null, flush(): Promise}
  constructor(store, app) {
    this.store = store;
    this.app = app;
    this.games = []; // the records, newest first
    this.shown = PAGE;
    this.table = new Map(); // the openings' names, once the worker has built them
    this.reads = new Map(); // read id -> its handlers
    this.nextRead = 1;
    this.removed = null; // what the last delete took, for its undo
    this.worker = new Worker('library-worker.js', {type: 'module'});
    this.worker.onmessage = ({data}) => this.message(data);
    this.tableReady = new Promise((resolve) => (this.tableLoaded = resolve));
    this.worker.postMessage({type: 'openings'});
    $('library-filter').addEventListener('input', () => {
      this.shown = PAGE;
      this.render();
    });
    $('library-more').addEventListener('click', () => {
      this.shown += PAGE;
      this.render();
    });
    $('library-export').addEventListener('click', () => this.exportAll());
    $('library-undo-button').addEventListener('click', () => this.undo());
    $('library-games').addEventListener('click', (event) => {
      const button = event.target.closest('button[data-action]');
      if (button) this[button.dataset.action](Number(button.closest('tr').dataset.id));
    });
    if (!store) {
      $('library-status').textContent = 'The library is not available: this browser keeps no games for this page.';
      $('library-export').disabled = true;
    }
  }

  async load() {
    if (!this.store) return;
    this.games = (await this.store.list()).sort((a, b) => b.added - a.added || b.id - a.id);
    this.render();
  }

  message(data) {
    if (data.type === 'openings') {
      this.table = new Map(data.entries);
      this.tableLoaded();
      return;
    }
    const read = this.reads.get(data.id);
    if (!read) return;
    if (data.type === 'games') read.batch(data);
    else if (data.type === 'read') read.resolve();
    else if (data.type === 'error') read.reject(new Error(data.message));
  }

  // The opening of a line's last position ({eco, name}) or null; `fens` run
  // from the start.
  openingOf(fens) {
    return openingOf(fens, this.table);
  }

  // Reads a PGN text in the worker: resolves with [{record, pgn, id}]. A text
  // of several games goes into the library as it is read; one game is left
  // to the caller to keep, once it has read it whole.
  read(text) {
    const id = this.nextRead++;
    const found = [];
    const progress = $('library-progress');
    let saving = Promise.resolve();
    let keep = false;
    const started = performance.now();
    return new Promise((resolve, reject) => {
      this.reads.set(id, {
        batch: ({games, done, total}) => {
          keep = total > 1;
          if (keep) {
            progress.hidden = false;
            progress.max = total;
            progress.value = done;
            $('library-status').textContent = `Reading ${total} games: ${done} done`;
          }
          found.push(...games);
          if (keep && this.store && games.length) {
            saving = saving.then(() => this.store.add(games)).then((ids) => ids.forEach((gameId, i) => (games[i].id = gameId)));
          }
        },
        resolve: () => resolve(saving.then(() => found)),
        reject,
      });
      this.worker.postMessage({type: 'read', id, text});
    }).then((games) => {
      if (keep) {
        const seconds = ((performance.now() - started) / 1000).toFixed(1);
        $('library-status').textContent = this.store
          ? `${count(games.length)} added to the library in ${seconds} s.` : `${count(games.length)} read.`;
        progress.hidden = true;
        this.load();
      }
      return games;
    }).catch((error) => {
      progress.hidden = true;
      throw error.name === 'QuotaExceededError' ? new Error('the browser has no room left for the library') : error;
    }).finally(() => this.reads.delete(id));
  }

  // One game read and checked by the caller, into the library: its id.
  async add(game) {
    if (!this.store) return null;
    const [id] = await this.store.add([game]);
    await this.load();
    return id;
  }

  // A game saved by the tab: its row up to date.
  async saved(id) {
    const game = await this.store.game(id);
    if (!game) return;
    const at = this.games.findIndex((g) => g.id === id);
    if (at >= 0) this.games[at] = game;
    else this.games.unshift(game);
    this.render();
  }

  render() {
    const query = $('library-filter').value;
    const found = this.games.filter((game) => matches(game, query));
    const body = $('library-games').querySelector('tbody');
    const current = this.app.current();
    body.replaceChildren(...found.slice(0, this.shown).map((game) => this.row(game, game.id === current)));
    $('library-games').hidden = found.length === 0;
    $('library-more').hidden = found.length <= this.shown;
    $('library-count').textContent = !this.store ? '' : !this.games.length ? 'No games yet: import a PGN or play one.'
      : query.trim() ? `${found.length} of ${count(this.games.length)} ${found.length === 1 ? 'matches' : 'match'}.`
        : `${count(this.games.length)}.`;
  }

  row(game, current) {
    const c = columns(game);
    const tr = document.createElement('tr');
    tr.dataset.id = game.id;
    if (current) tr.className = 'current';
    const cell = (text, title) => {
      const td = document.createElement('td');
      td.textContent = text;
      if (title) td.title = title;
      tr.append(td);
    };
    cell(c.white);
    cell(c.black);
    cell(c.event);
    cell(c.date);
    cell(c.result);
    cell(c.opening);
    cell(game.reviewed ? 'Yes' : game.problem ? 'Not readable' : 'No', game.problem || '');
    const actions = document.createElement('td');
    const name = `${c.white} – ${c.black}${c.date ? `, ${c.date}` : ''}`;
    for (const [action, label] of [['open', 'Open'], ['export', 'Export'], ['remove', 'Delete']]) {
      const button = document.createElement('button');
      button.type = 'button';
      button.dataset.action = action;
      button.textContent = label;
      button.setAttribute('aria-label', `${label} ${name}`);
      actions.append(button);
    }
    tr.append(actions);
    return tr;
  }

  open(id) {
    return this.app.open(id);
  }

  async export(id) {
    await this.app.flush();
    const [game, text] = await Promise.all([this.store.game(id), this.store.text(id)]);
    if (game && text) download(withOpeningHeaders(text.pgn, game), `brix-game-${id}.pgn`);
  }

  async exportAll() {
    await this.app.flush();
    const games = new Map((await this.store.list()).map((game) => [game.id, game]));
    const texts = await this.store.texts();
    const pgn = texts.filter((text) => games.has(text.id))
      .map((text) => withOpeningHeaders(text.pgn, games.get(text.id)).trim()).join('\n\n');
    download(`${pgn}\n`, 'brix-library.pgn');
  }

  async remove(id) {
    if (id === this.app.current()) await this.app.flush();
    const removed = await this.store.remove([id]);
    if (!removed.length) return;
    this.removed = removed;
    this.games = this.games.filter((game) => game.id !== id);
    const c = columns(removed[0].game);
    $('library-undo').hidden = false;
    $('library-undo-text').textContent = `Deleted ${c.white} – ${c.black}.`;
    this.render();
    if (id === this.app.current()) this.app.forget();
    $('library-undo-button').focus();
  }

  async undo() {
    if (!this.removed) return;
    await this.store.undo(this.removed);
    this.removed = null;
    $('library-undo').hidden = true;
    await this.load();
    $('library-filter').focus();
  }
}
