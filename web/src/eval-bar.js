// SPDX-License-Identifier: GPL-3.0-or-later
// The evaluation bar beside the board: White's share of it grows with
// White's winning chances, and it reads out as the score ('+0.35', 'Mate in
// 3 for White') to a screen reader that visits it. It does not announce
// changes by itself.
//
//   const bar = new EvalBar(container);
//   bar.update(score);            // White's-view score (see winning.js), or null
//   bar.setOrientation('b');      // White's part at the top, as the board flips
//   bar.setSource("from the game's PGN")  // whose figures the bar shows; null: the page's own

import {scoreText, winningChances} from './winning.js';

// White's part of the bar, 0..1.
export function whiteShare(score) {
  if (!score) return 0.5;
  return Math.max(0, Math.min(1, (1 + winningChances(score)) / 2));
}

export function barText(score) {
  return score ? scoreText(score) : 'No evaluation';
}

export class EvalBar {
  constructor(container, {orientation = 'w', name = 'Evaluation'} = {}) {
    this.element = document.createElement('div');
    this.element.className = 'eval-bar';
    this.element.setAttribute('role', 'meter');
    this.name = name;
    this.source = null;
    this.element.setAttribute('aria-label', name);
    this.element.setAttribute('aria-valuemin', '0');
    this.element.setAttribute('aria-valuemax', '100');
    this.white = document.createElement('div');
    this.white.className = 'eval-bar-white';
    const middle = document.createElement('div');
    middle.className = 'eval-bar-middle';
    this.element.append(this.white, middle);
    container.append(this.element);
    this.setOrientation(orientation);
    this.update(null);
  }

  update(score) {
    const share = whiteShare(score);
    const text = barText(score) + (this.source ? ` (${this.source})` : '');
    this.white.style.height = `${(share * 100).toFixed(1)}%`;
    this.element.setAttribute('aria-valuenow', (share * 100).toFixed(1));
    this.element.setAttribute('aria-valuetext', text);
    this.element.title = text;
  }

  // Says where the figures come from, in the bar's name and its text; the
  // next update() shows it.
  setSource(source) {
    this.source = source || null;
    this.element.setAttribute('aria-label', this.source ? `${this.name} ${this.source}` : this.name);
    this.element.classList.toggle('eval-bar-imported', Boolean(this.source));
  }

  setOrientation(colour) {
    this.element.classList.toggle('eval-bar-flipped', colour === 'b');
  }
}
