// SPDX-License-Identifier: GPL-3.0-or-later
// What the engine thinks, in words: depth, score, nodes, speed and the
// principal variation, whose moves are buttons (a click plays the line up
// to that move into the game as a variation).
import {Chess} from 'chess.js';
import {infoScore, scoreText, toWhite} from './winning.js';

const $ = (id) => document.getElementById(id);

// The score from White's side, as boards show it: '+0.35', '−1.20', or
// 'Mate in 3 for Black'. `turn` is the side to move, whose view the engine
// gives.
export function formatScore(info, turn) {
  const score = infoScore(info);
  return score ? scoreText(toWhite(score, turn)) : null;
}

export function formatCount(n) {
  if (n >= 1e6) return (n / 1e6).toFixed(2) + ' M';
  if (n >= 1e4) return (n / 1e3).toFixed(1) + ' k';
  return String(n);
}

// The principal variation as [{number, san, uci}]: number is '12.' before a
// White move, '12…' before the first move when Black is to move, else ''.
// It ends at the first move the rules refuse.
export function pvMoves(rootFen, pv) {
  const line = new Chess(rootFen);
  const moves = [];
  for (const uci of pv) {
    const white = line.turn() === 'w';
    const number = line.moveNumber();
    let move;
    try {
      move = line.move({from: uci.slice(0, 2), to: uci.slice(2, 4), promotion: uci[4]});
    } catch {
      break;
    }
    moves.push({number: white ? `${number}.` : moves.length === 0 ? `${number}…` : '', san: move.san, uci});
  }
  return moves;
}

export class InfoPanel {
  // onPvClick(uciMoves): the line up to the clicked move.
  constructor(onPvClick) {
    this.pv = [];
    this.score = null;
    $('info-pv').addEventListener('click', (event) => {
      const button = event.target.closest('button');
      if (button) onPvClick(this.pv.slice(0, Number(button.dataset.index) + 1));
    });
  }

  clear() {
    for (const id of ['info-depth', 'info-score', 'info-nodes', 'info-nps']) $(id).textContent = '–';
    $('info-pv').replaceChildren();
    this.pv = [];
    this.score = null;
  }

  show(info, rootFen) {
    const turn = rootFen.split(' ')[1];
    if (info.depth !== undefined) $('info-depth').textContent = String(info.depth);
    const score = formatScore(info, turn);
    if (score !== null) {
      $('info-score').textContent = score;
      this.score = score;
    }
    if (info.nodes !== undefined) $('info-nodes').textContent = formatCount(info.nodes);
    if (info.nps !== undefined) $('info-nps').textContent = formatCount(info.nps) + ' n/s';
    if (info.pv && info.pv.length) {
      const moves = pvMoves(rootFen, info.pv);
      this.pv = moves.map((m) => m.uci);
      const parts = [];
      moves.forEach((m, index) => {
        const button = document.createElement('button');
        button.type = 'button';
        button.dataset.index = index;
        button.textContent = m.san;
        button.setAttribute('aria-label', `Play the line to ${m.number} ${m.san}`.replace(/\s+/g, ' '));
        if (parts.length) parts.push(' ');
        if (m.number) parts.push(m.number + ' ');
        parts.push(button);
      });
      $('info-pv').replaceChildren(...parts);
    }
  }

  // The principal variation as text, as the list shows it.
  text() {
    return $('info-pv').textContent.trim().replace(/\s+/g, ' ');
  }
}
