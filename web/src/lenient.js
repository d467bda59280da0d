// SPDX-License-Identifier: GPL-3.0-or-later
// Chess as people write it, read as the rules libraries want it: figurine
// pieces (♘f3), castling with zeros (0-0), lowercase piece letters (nf3), a
// FEN without its move counters. And games of another variant, named and
// refused rather than failing on a move. Both PGN readers (the page's, and
// chessops in the library's worker) and the typed-move box read through
// here; nothing in it imports a package, so the worker can load it as it is.

const FIGURINES = {'♔': 'K', '♕': 'Q', '♖': 'R', '♗': 'B', '♘': 'N', '♙': '', '♚': 'K', '♛': 'Q', '♜': 'R', '♝': 'B',
  '♞': 'N', '♟': ''};

// One move as SAN. A lowercase b before a capture on the a or c file stays a
// b-pawn's capture (bxc3); elsewhere a lowercase piece letter is the piece.
export function normaliseSan(text) {
  const san = text.replace(/[\uFE0E\uFE0F]/g, '').replace(/[♔-♟]/g, (figurine) => FIGURINES[figurine]);
  const castle = /^[0Oo]-[0Oo](-[0Oo])?(?=[+#!?]*$)/.exec(san);
  if (castle) return (castle[1] ? 'O-O-O' : 'O-O') + san.slice(castle[0].length);
  if (/^[a-h][1-8][a-h][1-8][qrbn]?$/.test(san)) return san; // a UCI move, b1c3 among them
  const piece = /^([kqrnb])([a-h]?[1-8]?x?[a-h][1-8].*)$/.exec(san);
  const out = piece && !(piece[1] === 'b' && /^x[ac]/.test(piece[2])) ? piece[1].toUpperCase() + piece[2] : san;
  return out.replace(/=([qrbn])/, (_, promoted) => `=${promoted.toUpperCase()}`);
}

// The ways to read a typed or written move, the likeliest first: bxc3 where
// no b-pawn can take on c3 is the bishop's.
export function sanReadings(text) {
  const san = normaliseSan(text.trim());
  return /^bx[ac][1-8]/.test(san) ? [san, `B${san.slice(1)}`] : [san];
}

// The first reading of `text` that `play` takes (it throws on the others);
// the first reading's error when none does.
export function playReading(text, play) {
  let first = null;
  for (const reading of sanReadings(text)) {
    try {
      return play(reading);
    } catch (error) {
      first ??= error;
    }
  }
  throw first;
}

// A FEN as the rules library takes it: the move counters 0 and 1 where it
// has none.
export function normaliseFen(text) {
  const fields = text.trim().split(/\s+/);
  if (fields.length === 4) fields.push('0', '1');
  return fields.join(' ');
}

// The PGN text with its moves written as the readers expect. Comments,
// tag values other than the FEN's, and everything else stay as they are,
// each at its place (a figurine pawn aside, nothing changes length). Only
// a token that may need it is looked at: a big file reads on at speed.
const PARTS = new RegExp([
  /(\{[^}]*\}?|;[^\n]*|^%[^\n]*)/.source, // comments and escapes, kept
  /\[\s*(\w+)\s*"((?:[^"\\\n]|\\.)*)"\s*\]/.source, // a tag pair
  /(?<=^|[\s().])(?:[♔-♟]|[0Oo]-[0Oo]|[kqrnb][a-h1-8x]|[a-h]x?[a-h]?[1-8]=[qrbn])[^\s(){}[\];]*/.source,
].join('|'), 'gm');
export function normalisePgn(text) {
  return text.replace(PARTS, (whole, kept, tag, value) => {
    if (kept) return whole;
    if (tag) return tag === 'FEN' ? whole.replace(`"${value}"`, `"${normaliseFen(value)}"`) : whole;
    return normaliseSan(whole);
  });
}

// ---- other variants ----

const STANDARD = new Set(['', 'standard', 'chess', 'normal', 'from position']);

// The back rank of a side in a FEN's placement, as 8 letters ('.' empty).
function backRank(fen, white) {
  const rows = fen.trim().split(/\s+/)[0].split('/');
  if (rows.length !== 8) return null;
  return rows[white ? 7 : 0].replace(/\d/g, (n) => '.'.repeat(Number(n)));
}

// Would castling on that side (long or not) need a king or rook off its
// usual square, as only Chess960 castles?
function castlesOffSquares(rank, white, long) {
  if (!rank) return false;
  const king = rank.indexOf(white ? 'K' : 'k');
  const rook = white ? 'R' : 'r';
  if (king < 0) return false;
  const rooks = [...rank].map((piece, file) => (piece === rook ? file : -1))
    .filter((file) => file >= 0 && (long ? file < king : file > king));
  return rooks.length > 0 && !(king === 4 && rooks.includes(long ? 0 : 7));
}

// Castling rights in a FEN that only Chess960 has: rooks named by their file
// (other than a standard start's), or a king or rook off its usual square.
export function chess960Rights(fen) {
  const rights = fen.trim().split(/\s+/)[2] || '-';
  for (const right of rights.replace('-', '')) {
    const white = right === right.toUpperCase();
    const rank = backRank(fen, white);
    const letter = right.toLowerCase();
    if (letter === 'k' || letter === 'q') {
      if (castlesOffSquares(rank, white, letter === 'q')) return true;
    } else if (!(rank?.[4] === (white ? 'K' : 'k') && (letter === 'a' || letter === 'h'))) {
      return true;
    }
  }
  return false;
}

// Is `san` castling that fails in the position `fen` the way Chess960's does?
export function chess960Castling(fen, san) {
  if (!/^O-O/.test(san)) return false;
  const white = fen.trim().split(/\s+/)[1] !== 'b';
  return castlesOffSquares(backRank(fen, white), white, /^O-O-O/.test(san));
}

// The variant a game's headers ({name: value}) name, when it is not
// standard chess: its Variant header, or Chess960 for a start with its
// castling rights.
export function otherVariant(headers) {
  const variant = String(headers.Variant ?? '').trim();
  if (!STANDARD.has(variant.toLowerCase())) return variant;
  if (headers.FEN && headers.SetUp !== '0' && chess960Rights(headers.FEN)) return 'Chess960';
  return null;
}

// The first variant a PGN text's Variant headers name, or null: for a text
// the PGN reader cannot even parse (a crazyhouse drop, say).
export function variantIn(text) {
  for (const [, name] of text.matchAll(/^\s*\[\s*Variant\s+"([^"]*)"/gm)) {
    if (!STANDARD.has(name.trim().toLowerCase())) return name.trim();
  }
  return null;
}

export const variantRefused = (name) => `This game is ${name}: only standard chess can be read here`;
export const castlingRefused = (label) =>
  `Move ${label} castles with the king or rook off its usual square, as in Chess960: only standard chess can be read here`;
