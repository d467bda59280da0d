// SPDX-License-Identifier: GPL-3.0-or-later
// Opening names from lichess's data set of named openings (openings/*.tsv:
// ECO code, name, moves). A position takes the name of the last position on
// the way to it, itself included, that the data set names, found by its EPD
// (the FEN without its move counters), so that a transposition is named too.

export const OPENING_FILES = ['a', 'b', 'c', 'd', 'e'].map((letter) => `openings/${letter}.tsv`);

export const epd = (fen) => fen.split(' ').slice(0, 4).join(' ');

// The named lines of the files' texts: [{eco, name, sans}].
export function openingRows(texts) {
  const rows = [];
  for (const text of texts) {
    for (const line of text.split('\n').slice(1)) {
      const [eco, name, pgn] = line.split('\t');
      if (!pgn) continue;
      rows.push({eco, name, sans: pgn.trim().split(/\s+/).filter((token) => !/^\d+\.+$/.test(token))});
    }
  }
  return rows;
}

// EPD -> {eco, name}; fenAfter(sans) plays a line from the start and gives
// the FEN it reaches. Where two lines reach one position, the first names it.
export function openingTable(rows, fenAfter) {
  const table = new Map();
  for (const row of rows) {
    const key = epd(fenAfter(row.sans));
    if (!table.has(key)) table.set(key, {eco: row.eco, name: row.name});
  }
  return table;
}

// The opening of the last of `fens` (the positions of a line from its
// start, in order), or null.
export function openingOf(fens, table) {
  for (let i = fens.length - 1; i >= 0; i--) {
    const found = table.get(epd(fens[i]));
    if (found) return found;
  }
  return null;
}
