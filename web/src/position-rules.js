// SPDX-License-Identifier: GPL-3.0-or-later
// The board editor's rules, without the page: a position as the editor
// holds it (pieces by square, side to move, castling rights, en passant
// square and the two counters), read from and written as FEN; the castling
// rights and en passant squares a placement allows; and why a position
// cannot be analysed, in words. Pieces are named as the board names them:
// 'wk' a white king, 'bp' a black pawn.
import {normaliseFen} from './lenient.js';

export const START_FEN = 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1';
export const EMPTY_FEN = '8/8/8/8/8/8/8/8 w - - 0 1';
const FILES = 'abcdefgh';
const NAMES = {k: 'king', q: 'queen', r: 'rook', b: 'bishop', n: 'knight', p: 'pawn'};
export const colourName = (colour) => (colour === 'w' ? 'White' : 'Black');
// "White knight" for 'wn'.
export const pieceName = (piece) => `${colourName(piece[0])} ${NAMES[piece[1]]}`;

// Each castling right with the squares its king and rook stand on.
const RIGHTS = {
  K: {king: 'e1', kingPiece: 'wk', rook: 'h1', rookPiece: 'wr', words: 'White cannot castle short'},
  Q: {king: 'e1', kingPiece: 'wk', rook: 'a1', rookPiece: 'wr', words: 'White cannot castle long'},
  k: {king: 'e8', kingPiece: 'bk', rook: 'h8', rookPiece: 'br', words: 'Black cannot castle short'},
  q: {king: 'e8', kingPiece: 'bk', rook: 'a8', rookPiece: 'br', words: 'Black cannot castle long'},
};

// The pieces of a FEN's first field, by square; throws on a malformed one.
export function readPlacement(placement) {
  const rows = placement.split('/');
  if (rows.length !== 8) throw new Error('the placement needs 8 rows separated by /');
  const pieces = {};
  rows.forEach((row, index) => {
    const rank = 8 - index;
    let file = 0;
    for (const char of row) {
      if (/[1-8]/.test(char)) file += Number(char);
      else if (/[pnbrqk]/i.test(char)) {
        if (file < 8) pieces[FILES[file] + rank] = (char === char.toUpperCase() ? 'w' : 'b') + char.toLowerCase();
        file++;
      } else throw new Error(`"${char}" is not a piece`);
    }
    if (file !== 8) throw new Error(`row ${index + 1} does not have 8 squares`);
  });
  return pieces;
}

export function writePlacement(pieces) {
  const rows = [];
  for (let rank = 8; rank >= 1; rank--) {
    let row = '';
    let empty = 0;
    for (const file of FILES) {
      const piece = pieces[file + rank];
      if (!piece) {
        empty++;
        continue;
      }
      if (empty) row += empty;
      empty = 0;
      row += piece[0] === 'w' ? piece[1].toUpperCase() : piece[1];
    }
    rows.push(row + (empty || ''));
  }
  return rows.join('/');
}

// A position from a FEN (four fields take the counters 0 and 1); throws an
// Error whose message says what is wrong with the text.
export function parseFen(text) {
  const fields = normaliseFen(text).split(' ');
  if (fields.length !== 6) throw new Error('a FEN has 6 fields (or 4, without the move counters)');
  const [placement, turn, castling, ep, half, full] = fields;
  const pieces = readPlacement(placement);
  if (turn !== 'w' && turn !== 'b') throw new Error('the side to move is w or b');
  if (!/^(-|K?Q?k?q?)$/.test(castling) || castling === '') throw new Error('the castling rights are - or some of KQkq, in that order');
  if (!/^(-|[a-h][36])$/.test(ep)) throw new Error('the en passant square is - or a square on the 3rd or 6th rank');
  if (!/^\d+$/.test(half) || !/^[1-9]\d*$/.test(full)) throw new Error('the move counters are whole numbers, the second from 1');
  return {pieces, turn, castling: castling === '-' ? '' : castling, ep: ep === '-' ? null : ep,
    halfmove: Number(half), fullmove: Number(full)};
}

export function fenOf(position) {
  return [writePlacement(position.pieces), position.turn, position.castling || '-', position.ep || '-',
    position.halfmove, position.fullmove].join(' ');
}

// The castling rights the placement allows (king and rook on their squares), as 'KQkq' letters.
export function possibleCastling(pieces) {
  return Object.entries(RIGHTS).filter(([, r]) => pieces[r.king] === r.kingPiece && pieces[r.rook] === r.rookPiece)
    .map(([letter]) => letter).join('');
}

// The en passant squares possible with `turn` to move: a pawn of the other
// side has just come two squares (it stands in front of the square, which
// and the square it came from are empty), and a pawn of the side to move
// stands beside it to take it.
export function enPassantSquares(pieces, turn) {
  const [rank, pawnRank, fromRank, theirs, mine] = turn === 'w' ? [6, 5, 7, 'bp', 'wp'] : [3, 4, 2, 'wp', 'bp'];
  return [...FILES].filter((file, index) =>
    pieces[file + pawnRank] === theirs && !pieces[file + rank] && !pieces[file + fromRank] &&
    [FILES[index - 1], FILES[index + 1]].some((side) => side && pieces[side + pawnRank] === mine))
    .map((file) => file + rank);
}

// The position with the castling rights and en passant square its placement
// no longer allows dropped, as the editor does after each change.
export function tidy(position) {
  const possible = possibleCastling(position.pieces);
  const castling = [...position.castling].filter((letter) => possible.includes(letter)).join('');
  const ep = enPassantSquares(position.pieces, position.turn).includes(position.ep) ? position.ep : null;
  return {...position, castling, ep};
}

const square = (file, rank) => (file >= 0 && file < 8 && rank >= 1 && rank <= 8 ? FILES[file] + rank : null);

// Does a piece of `colour` attack `target`?
export function attacked(pieces, target, colour) {
  const file = FILES.indexOf(target[0]);
  const rank = Number(target[1]);
  const at = (df, dr) => pieces[square(file + df, rank + dr)];
  const forward = colour === 'w' ? -1 : 1; // a white pawn attacks from the rank below
  if ([-1, 1].some((df) => at(df, forward) === colour + 'p')) return true;
  const leaps = (steps, type) => steps.some(([df, dr]) => at(df, dr) === colour + type);
  if (leaps([[1, 2], [2, 1], [2, -1], [1, -2], [-1, -2], [-2, -1], [-2, 1], [-1, 2]], 'n')) return true;
  if (leaps([[1, 0], [1, 1], [0, 1], [-1, 1], [-1, 0], [-1, -1], [0, -1], [1, -1]], 'k')) return true;
  const slides = (directions, types) => directions.some(([df, dr]) => {
    for (let step = 1; square(file + df * step, rank + dr * step); step++) {
      const piece = at(df * step, dr * step);
      if (piece) return piece[0] === colour && types.includes(piece[1]);
    }
    return false;
  });
  return slides([[1, 0], [-1, 0], [0, 1], [0, -1]], 'rq') || slides([[1, 1], [1, -1], [-1, 1], [-1, -1]], 'bq');
}

// Why the position cannot be played or analysed, in words; null if it can.
export function illegality(position) {
  const {pieces, turn} = position;
  const all = Object.entries(pieces);
  for (const colour of ['w', 'b']) {
    const kings = all.filter(([, piece]) => piece === colour + 'k').length;
    if (kings === 0) return `There is no ${colourName(colour).toLowerCase()} king`;
    if (kings > 1) return `${colourName(colour)} has more than one king`;
  }
  const edge = all.find(([at, piece]) => piece[1] === 'p' && (at[1] === '1' || at[1] === '8'));
  if (edge) return `A pawn cannot stand on the first or last rank (${edge[0]})`;
  for (const colour of ['w', 'b']) {
    const own = all.filter(([, piece]) => piece[0] === colour);
    if (own.length > 16) return `${colourName(colour)} has more than 16 pieces`;
    if (own.filter(([, piece]) => piece[1] === 'p').length > 8) return `${colourName(colour)} has more than 8 pawns`;
  }
  const other = turn === 'w' ? 'b' : 'w';
  const king = all.find(([, piece]) => piece === other + 'k')[0];
  if (attacked(pieces, king, turn)) {
    return `${colourName(other)} is in check with ${colourName(turn)} to move`;
  }
  const possible = possibleCastling(pieces);
  for (const letter of position.castling) {
    if (!possible.includes(letter)) return `${RIGHTS[letter].words}: its king or rook is not on its square`;
  }
  if (position.ep && !enPassantSquares(pieces, turn).includes(position.ep)) {
    return `${position.ep} cannot be the en passant square: no pawn has just come two squares there to be taken`;
  }
  return null;
}
