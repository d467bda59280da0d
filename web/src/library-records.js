// SPDX-License-Identifier: GPL-3.0-or-later
// The library's records: what the list of games shows and filters on (the
// headers, the opening, the length, whether the game has been reviewed), and
// the reading of a PGN file's games into records without building their
// trees, which only an opened game needs. The reading runs in a worker with
// chessops, which the worker passes in as `ops` ({parsePgn, makePgn,
// startingPosition, parseSan, makeFen}): a worker has no import map to
// resolve the package by name.
import {openingOf} from './openings.js';
import {castlingRefused, chess960Castling, normalisePgn, otherVariant, playReading, variantRefused} from './lenient.js';

// A record of the list from a game's headers ({name: value}).
export function recordOf(headers, {eco = null, opening = null, plies = 0, problem = '', reviewed = false} = {}) {
  return {headers: {...headers}, eco, opening, plies, problem, reviewed};
}

const plain = (value) => (value && !/^[?.*-]+$/.test(value) ? value : '');

// The columns of the list, as text.
export function columns(record) {
  const h = record.headers;
  return {
    white: plain(h.White) || '?', black: plain(h.Black) || '?', event: plain(h.Event), date: plain(h.Date),
    result: h.Result || '*', opening: record.opening ? `${record.eco} ${record.opening}` : plain(h.Opening),
  };
}

// Does the record match every word of `query` (players, event, site, date,
// opening, ECO)? Case and accents aside.
const fold = (text) => text.normalize('NFD').replace(/\p{Diacritic}/gu, '').toLowerCase();
export function matches(record, query) {
  const words = fold(query).split(/\s+/).filter(Boolean);
  if (!words.length) return true;
  const h = record.headers;
  const text = fold([h.White, h.Black, h.Event, h.Site, h.Date, h.Round, h.Opening, h.ECO, record.opening, record.eco]
    .filter(Boolean).join(' '));
  return words.every((word) => text.includes(word));
}

// The PGN with the game's ECO and Opening headers added where it has none.
export function withOpeningHeaders(pgn, record) {
  if (!record.opening) return pgn;
  const end = pgn.search(/\n\s*\n/);
  const head = end < 0 ? '' : pgn.slice(0, end);
  if (!/^\[/.test(head)) return pgn;
  const add = [];
  if (!/^\[ECO /m.test(head)) add.push(`[ECO "${record.eco}"]`);
  if (!/^\[Opening /m.test(head)) add.push(`[Opening "${record.opening.replace(/\\/g, '\\\\').replace(/"/g, '\\"')}"]`);
  return add.length ? `${head}\n${add.join('\n')}${pgn.slice(end)}` : pgn;
}

// The games of a PGN text, as chessops reads them (empty ones left out),
// moves as people write them (0-0, nf3, ♘f3) read too.
export function parseGames(text, ops) {
  return ops.parsePgn(normalisePgn(text.replace(/^\uFEFF/, '')), () => new Map())
    .filter((game) => game.moves.children.length || game.headers.size > 1);
}

const fail = () => {
  throw new Error('not a legal move');
};

// One game as {record, pgn}. The main line is played through to name the
// opening and count the moves; a move that is not legal there stops that,
// and the record says so. A null move (`--`, `Z0`) passes the turn.
export function gameRecord(game, ops, table) {
  const headers = Object.fromEntries(game.headers);
  let problem = '';
  let plies = 0;
  const fens = [];
  const start = ops.startingPosition(game.headers);
  const variant = otherVariant(headers);
  if (variant) {
    problem = variantRefused(variant);
  } else if (start.isErr) {
    problem = 'The FEN header is not a position';
  } else {
    const pos = start.value;
    for (const node of game.moves.mainline()) {
      const label = `${pos.fullmoves}${pos.turn === 'white' ? '.' : '...'} ${node.san}`;
      if (node.san === '--' || node.san === 'Z0') {
        if (pos.isCheck()) {
          problem = `The null move ${label} is not allowed in check`;
          break;
        }
        if (pos.turn === 'black') pos.fullmoves++;
        pos.turn = pos.turn === 'white' ? 'black' : 'white';
        pos.epSquare = undefined;
      } else {
        let move = null;
        try {
          move = playReading(node.san, (san) => ops.parseSan(pos, san) ?? fail());
        } catch {
          problem = headers.FEN && chess960Castling(ops.makeFen(pos.toSetup()), node.san)
            ? castlingRefused(label) : `Move ${label} is not legal`;
          break;
        }
        pos.play(move);
      }
      plies++;
      fens.push(ops.makeFen(pos.toSetup()));
    }
  }
  const named = table && !headers.FEN ? openingOf(fens, table) : null;
  return {record: recordOf(headers, {eco: named?.eco, opening: named?.name, plies, problem}), pgn: ops.makePgn(game)};
}
