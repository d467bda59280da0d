// SPDX-License-Identifier: GPL-3.0-or-later
// The games kept in the browser: an IndexedDB database, through idb.
//   games  {id, headers, eco, opening, plies, problem, reviewed, added, updated, rev}: the list
//   texts  {id, pgn, view, review}: the game as PGN, the move shown and the
//          review's results, read only when the game is opened
// `rev` counts a game's saves: a save that finds another rev than the one
// it read is another tab's change, and goes to a new game instead.
import {openDB} from 'idb';

export async function openStore(name = 'brix') {
  const db = await openDB(name, 1, {
    upgrade(database) {
      database.createObjectStore('games', {keyPath: 'id', autoIncrement: true});
      database.createObjectStore('texts', {keyPath: 'id'});
    },
  });
  return new Store(db);
}

class Store {
  constructor(db) {
    this.db = db;
  }

  list() {
    return this.db.getAll('games');
  }

  game(id) {
    return this.db.get('games', id);
  }

  text(id) {
    return this.db.get('texts', id);
  }

  texts() {
    return this.db.getAll('texts');
  }

  // New games ([{record, pgn}]) in one transaction; their ids in order.
  async add(games) {
    const tx = this.db.transaction(['games', 'texts'], 'readwrite');
    const now = Date.now();
    const ids = await Promise.all(games.map(({record, pgn}) =>
      tx.objectStore('games').add({...record, added: now, updated: now, rev: 1}).then((id) => {
        tx.objectStore('texts').put({id, pgn});
        return id;
      })));
    await tx.done;
    return ids;
  }

  // Saves a game: under `id` when its rev is still `rev`, else (or with no
  // id) as a new game. Resolves with {id, rev, forked}.
  async save(id, rev, record, text) {
    const tx = this.db.transaction(['games', 'texts'], 'readwrite');
    const games = tx.objectStore('games');
    const now = Date.now();
    const current = id == null ? undefined : await games.get(id);
    const forked = id != null && (!current || current.rev !== rev);
    let entry;
    if (current && !forked) {
      entry = {...current, ...record, id, updated: now, rev: rev + 1};
      games.put(entry);
    } else {
      entry = {...record, added: now, updated: now, rev: 1};
      entry.id = await games.add(entry);
    }
    tx.objectStore('texts').put({...text, id: entry.id});
    await tx.done;
    return {id: entry.id, rev: entry.rev, forked};
  }

  // Removes games; resolves with what undo() needs to bring them back.
  async remove(ids) {
    const tx = this.db.transaction(['games', 'texts'], 'readwrite');
    const removed = await Promise.all(ids.map(async (id) => {
      const [game, text] = await Promise.all([tx.objectStore('games').get(id), tx.objectStore('texts').get(id)]);
      tx.objectStore('games').delete(id);
      tx.objectStore('texts').delete(id);
      return {game, text};
    }));
    await tx.done;
    return removed.filter((item) => item.game);
  }

  async undo(removed) {
    const tx = this.db.transaction(['games', 'texts'], 'readwrite');
    for (const {game, text} of removed) {
      tx.objectStore('games').put(game);
      if (text) tx.objectStore('texts').put(text);
    }
    await tx.done;
  }
}
