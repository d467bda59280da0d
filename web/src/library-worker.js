// SPDX-License-Identifier: GPL-3.0-or-later
// The library's worker: reads PGN files into records off the page's thread,
// with chessops (its PGN reader and rules are many times faster than the
// page's for thousands of games), and builds the table of opening names.
//   {type: 'openings'}          -> {type: 'openings', entries: [[epd, {eco, name}], …]}
//   {type: 'read', id, text}    -> {type: 'games', id, games: [{record, pgn}, …], done, total} … then
//                                  {type: 'read', id, count}, or {type: 'error', id, message}
import {makePgn, parsePgn, startingPosition} from './lib/chessops/pgn.js';
import {parseSan} from './lib/chessops/san.js';
import {makeFen} from './lib/chessops/fen.js';
import {OPENING_FILES, openingRows, openingTable} from './openings.js';
import {gameRecord, parseGames} from './library-records.js';

const ops = {makePgn, parsePgn, startingPosition, parseSan, makeFen};
const BATCH = 250;
let table = null;

function fenAfter(sans) {
  const pos = startingPosition(new Map()).unwrap();
  for (const san of sans) pos.play(parseSan(pos, san));
  return makeFen(pos.toSetup());
}

function openings() {
  table ??= Promise.all(OPENING_FILES.map((file) => fetch(new URL(file, self.location.href)).then((response) => {
    if (!response.ok) throw new Error(`${file}: ${response.status}`);
    return response.text();
  }))).then((texts) => openingTable(openingRows(texts), fenAfter));
  return table;
}

async function read(id, text) {
  let names = null;
  try {
    names = await openings();
  } catch {
    // The games are read all the same, without their openings' names.
  }
  // The text is parsed whole first: the total is then known for the progress.
  const games = parseGames(text, ops);
  postMessage({type: 'games', id, games: [], done: 0, total: games.length});
  for (let from = 0; from < games.length; from += BATCH) {
    const batch = games.slice(from, from + BATCH).map((game) => gameRecord(game, ops, names));
    postMessage({type: 'games', id, games: batch, done: from + batch.length, total: games.length});
  }
  postMessage({type: 'read', id, count: games.length});
}

self.onmessage = async ({data}) => {
  try {
    if (data.type === 'openings') postMessage({type: 'openings', entries: [...await openings()]});
    else if (data.type === 'read') await read(data.id, data.text);
  } catch (error) {
    postMessage({type: 'error', id: data.id, message: error.message});
  }
};
