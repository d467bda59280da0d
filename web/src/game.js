// SPDX-License-Identifier: GPL-3.0-or-later
// The game on the page: how a position on the tree ends a game, and the
// headers of a game the page starts itself.
import {Chess} from 'chess.js';
import {GameTree} from './tree.js';

export const side = (colour) => (colour === 'w' ? 'White' : 'Black');

// A new game's tree, its headers the page's to keep up to date.
export function newTree(fen, play, colour) {
  const tree = new GameTree(fen, newHeaders(play, colour));
  tree.ownHeaders = true;
  return tree;
}

function newHeaders(play, colour) {
  const today = new Date();
  const pad = (n) => String(n).padStart(2, '0');
  return [
    ['Event', play ? 'Game against Brix' : 'Analysis with Brix'],
    ['Site', 'Brix in the browser'],
    ['Date', `${today.getFullYear()}.${pad(today.getMonth() + 1)}.${pad(today.getDate())}`],
    ['Round', '-'],
    ['White', !play ? '?' : colour === 'w' ? 'You' : 'Brix'],
    ['Black', !play ? '?' : colour === 'b' ? 'You' : 'Brix'],
    ['Result', '*'],
  ];
}

// How the game ends at `node` of `tree`, {text, result}, or null.
export function gameEnd(tree, node) {
  const chess = new Chess(node.fen);
  if (chess.isCheckmate()) {
    const winner = chess.turn() === 'w' ? 'b' : 'w';
    return {text: `Checkmate: ${side(winner)} wins`, result: winner === 'w' ? '1-0' : '0-1'};
  }
  if (chess.isStalemate()) return {text: 'Stalemate: a draw', result: '1/2-1/2'};
  if (chess.isInsufficientMaterial()) return {text: 'Draw: neither side has the material to mate', result: '1/2-1/2'};
  // Repetitions count along the path to the node, which chess.js knows only by replaying it.
  const replay = new Chess(tree.startFen);
  for (const at of tree.path(node)) replay.move(at.move.san);
  if (replay.isThreefoldRepetition()) return {text: 'Draw by threefold repetition', result: '1/2-1/2'};
  if (chess.isDrawByFiftyMoves()) return {text: 'Draw by the fifty-move rule', result: '1/2-1/2'};
  return null;
}
