// SPDX-License-Identifier: GPL-3.0-or-later
// What a game's PGN says about itself, as the page shows it by the board:
// the players and their ratings, the clocks after the move shown, the event,
// the date and the result with how the game ended; and the evaluations a
// PGN already holds ([%eval], as lichess exports them) as scores.
//
//   playerOf(headers, 'w')         {name, rating, title}
//   clocksAt(tree, node)           {w, b}: each side's clock after its last move up to node, or null
//   clockText('0:02:58.5')         '2:58.5'
//   resultLine(headers, positions) '1-0 · Black resigned', or '' while the game goes on
//   factsLine(headers, positions)  'London · 1851.06.21 · 1-0 · Checkmate'
//   evalScore('#-3')               {mate: -3}: White's view, as winning.js takes it
//   pgnEvals(nodes)                each node's score from its PGN, or null
//
// headers: an object of the game's headers; positions: the FENs of the main
// line, from the start to its end.
import {Chess} from 'chess.js';

const unknown = (value) => value === undefined || value === null || /^[\s?*-]*$/.test(String(value));
const clean = (value) => (unknown(value) ? '' : String(value).trim());

export function playerOf(headers, colour) {
  const prefix = colour === 'w' ? 'White' : 'Black';
  const rating = clean(headers[`${prefix}Elo`]);
  return {
    name: clean(headers[prefix]) || prefix,
    rating: rating === '0' ? '' : rating,
    title: clean(headers[`${prefix}Title`]),
  };
}

// The clocks as lichess shows them beside the board: for each side, the
// clock written after that side's last move up to `node` (the node's own
// move included); null for a side with none.
export function clocksAt(tree, node) {
  const clocks = {w: null, b: null};
  for (let at = node; at?.parent; at = at.parent) {
    const colour = at.move.color;
    const clk = at.commands?.clk;
    if (clocks[colour] === null && clk) clocks[colour] = clk;
    if (clocks.w !== null && clocks.b !== null) break;
  }
  return clocks;
}

// '1:02:03' stays; '0:02:58' is '2:58'; tenths are kept ('0:00:09.4' '0:09.4').
export function clockText(clk) {
  const match = /^(\d+):(\d{1,2}):(\d{1,2}(?:\.\d+)?)$/.exec(String(clk ?? '').trim());
  if (!match) return String(clk ?? '').trim();
  const [, h, m, s] = match;
  const [whole, tenths] = s.split('.');
  const seconds = whole.padStart(2, '0') + (tenths ? `.${tenths}` : '');
  return Number(h) > 0 ? `${Number(h)}:${m.padStart(2, '0')}:${seconds}` : `${Number(m)}:${seconds}`;
}

const side = (colour) => (colour === 'w' ? 'White' : 'Black');
const RESULTS = {'1-0': '1-0', '0-1': '0-1', '1/2-1/2': '½-½', '½-½': '½-½'};

// How the final position ended the game, if it did: read from the board,
// with the repetitions counted along the line.
function boardEnd(positions) {
  const last = positions[positions.length - 1];
  if (!last) return null;
  let chess;
  try {
    chess = new Chess(last);
  } catch {
    return null;
  }
  if (chess.isCheckmate()) return 'Checkmate';
  if (chess.isStalemate()) return 'Stalemate';
  if (chess.isInsufficientMaterial()) return 'Draw: neither side can mate';
  const key = (fen) => fen.split(' ').slice(0, 4).join(' ');
  if (positions.filter((fen) => key(fen) === key(last)).length >= 3) return 'Draw by threefold repetition';
  if (chess.isDrawByFiftyMoves()) return 'Draw by the fifty-move rule';
  return null;
}

// The result as the board's facts line gives it: the score and how the game
// ended, from the Termination header (lichess writes "Normal" for a mate, a
// resignation or a draw agreed, and "Time forfeit") and the final position.
// A game without a Termination header is read as a Normal one.
export function resultLine(headers, positions = []) {
  const score = RESULTS[clean(headers.Result)];
  if (!score) return '';
  const winner = score === '1-0' ? 'w' : score === '0-1' ? 'b' : null;
  const loser = winner && (winner === 'w' ? 'b' : 'w');
  const termination = clean(headers.Termination).toLowerCase();
  const onBoard = boardEnd(positions);
  let how;
  if (onBoard === 'Checkmate' && winner) how = onBoard;
  else if (termination === 'time forfeit') how = winner ? `${side(loser)} lost on time` : 'Draw: time ran out, and the other side could not mate';
  else if (termination === 'abandoned') how = winner ? `${side(loser)} abandoned the game` : 'Abandoned';
  else if (termination === 'rules infraction') how = winner ? `${side(loser)} lost by a rules infraction` : 'Draw after a rules infraction';
  else if (termination === 'adjudication') how = winner ? `Adjudicated: ${side(winner)} wins` : 'Adjudicated a draw';
  else if (termination === 'emergency' || termination === 'death') how = 'The game could not be played on';
  else if (termination && termination !== 'normal') how = clean(headers.Termination);
  else if (winner) how = `${side(loser)} resigned`;
  else how = onBoard && onBoard !== 'Checkmate' ? onBoard : 'Draw by agreement';
  return `${score} · ${how}`;
}

// A date as written, its unknown parts left out: '2024.03.??' is '2024.03'.
export function dateText(date) {
  const parts = clean(date).split('.');
  const known = [];
  for (const part of parts) {
    if (!/^\d+$/.test(part)) break;
    known.push(part);
  }
  return known.join('.');
}

export function factsLine(headers, positions = []) {
  return [clean(headers.Event), dateText(headers.Date), resultLine(headers, positions)].filter(Boolean).join(' · ');
}

// An evaluation as a PGN writes it (White's view: '0.17', '-1.5', '#3',
// '#-3') as a score ({cp} or {mate}), or null.
export function evalScore(text) {
  const written = String(text ?? '').trim();
  const mate = /^#([+-]?\d+)$/.exec(written);
  if (mate) {
    const n = Number(mate[1]);
    return n === 0 ? null : {mate: n};
  }
  if (!/^[+-]?(\d+\.?\d*|\.\d+)$/.test(written)) return null;
  return {cp: Math.round(Number(written) * 100)};
}

export const pgnEvals = (nodes) => nodes.map((node) => evalScore(node.evalText));
