// SPDX-License-Identifier: GPL-3.0-or-later
// The game's own facts by the board: a player above it and one below (the
// side at the bottom is the board's), each with the rating and the clock
// left after the move shown, and a line with the event, the date and the
// result. What they say comes from game-facts.js.
//
//   const facts = new FactsPanel();
//   facts.show(tree, node, orientation);   // after each change of game, move or side
import {clockText, clocksAt, factsLine, playerOf} from './game-facts.js';

const $ = (id) => document.getElementById(id);

// A player as words and a picture: the colour's dot, title, name, rating
// and clock in sight, and "White:", "rated" and "clock" for a screen reader.
function playerParts(player, clock, colour) {
  const span = (className, text) => {
    const element = document.createElement('span');
    element.className = className;
    element.textContent = text;
    return element;
  };
  const dot = span(`player-colour player-colour-${colour === 'w' ? 'white' : 'black'}`, '');
  dot.setAttribute('aria-hidden', 'true');
  const parts = [span('visually-hidden', `${colour === 'w' ? 'White' : 'Black'}:`), dot];
  if (player.title) parts.push(span('player-title', player.title));
  parts.push(span('player-name', player.name));
  if (player.rating) parts.push(span('visually-hidden', 'rated'), span('player-rating', player.rating));
  if (clock) parts.push(span('visually-hidden', 'clock'), span('player-clock', clockText(clock)));
  // Words apart, for whoever reads the text.
  return parts.flatMap((part, i) => (i ? [' ', part] : [part]));
}

export class FactsPanel {
  show(tree, node, orientation) {
    const headers = Object.fromEntries(tree.headers);
    const clocks = clocksAt(tree, node);
    const bottom = orientation === 'b' ? 'b' : 'w';
    const top = bottom === 'w' ? 'b' : 'w';
    for (const [id, colour] of [['player-top', top], ['player-bottom', bottom]]) {
      const element = $(id);
      if (!element) continue;
      element.replaceChildren(...playerParts(playerOf(headers, colour), clocks[colour], colour));
      element.dataset.colour = colour;
    }
    const line = $('game-facts');
    if (line) {
      const positions = [tree.root, ...tree.mainLine()].map((at) => at.fen);
      line.textContent = factsLine(headers, positions);
    }
  }
}
