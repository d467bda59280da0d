// SPDX-License-Identifier: GPL-3.0-or-later
// A tournament digest of `count` games for the library's tests and figures,
// made from the real games of tests/data, each with a White of its own
// ("Player 0", "Player 1", …), the games taken in turn.
import {readFileSync} from 'node:fs';
import {dirname, join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';

const repo = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const games = ['immortal-game.pgn', 'fischer-spassky-1972-6.pgn']
  .map((name) => readFileSync(join(repo, 'tests/data', name), 'utf8'));

export function digest(count) {
  const parts = [];
  for (let i = 0; i < count; i++) parts.push(games[i % games.length].replace(/\[White "[^"]*"\]/, `[White "Player ${i}"]`).trim());
  return `${parts.join('\n\n')}\n`;
}
