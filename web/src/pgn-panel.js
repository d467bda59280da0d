// SPDX-License-Identifier: GPL-3.0-or-later
// Games in and out of the page: PGN pasted, opened from a file or dropped on
// the page; a text with several games asks which one. A text that fails
// says where, and the game on the page stays as it was. Out: copy and
// download of the PGN the page writes.
import {readGames, gameTitle, treeOf, PgnError} from './pgn.js';

const $ = (id) => document.getElementById(id);

export function bindPgnPanel({onTree, pgnText}) {
  let games = [];
  let source = ''; // where the games came from, for the messages
  const error = (text) => ($('pgn-error').textContent = text);

  const load = (game) => {
    let tree;
    try {
      tree = treeOf(game);
    } catch (e) {
      error(`${source}: ${e instanceof PgnError ? e.message : `the game could not be read (${e.message})`}`);
      return;
    }
    error('');
    $('game-picker').hidden = true;
    onTree(tree);
  };

  const read = (text, from) => {
    source = from;
    try {
      games = readGames(text);
    } catch (e) {
      error(`${source}: ${e.message}`);
      return;
    }
    if (games.length === 1) {
      load(games[0]);
      return;
    }
    const choice = $('game-choice');
    choice.replaceChildren(...games.map((game, index) =>
      Object.assign(document.createElement('option'), {value: index, textContent: gameTitle(game, index)})));
    error('');
    $('game-picker').hidden = false;
    $('game-count').textContent = `${games.length} games: pick one.`;
    choice.focus();
  };

  const readFile = async (file) => {
    if (!file) return;
    read(await file.text(), file.name);
  };

  $('import-pgn').addEventListener('click', () => read($('pgn-input').value, 'The pasted PGN'));
  $('load-game').addEventListener('click', () => load(games[Number($('game-choice').value)]));
  $('pgn-file').addEventListener('change', (event) => {
    readFile(event.target.files[0]);
    event.target.value = '';
  });
  document.addEventListener('dragover', (event) => {
    if (event.dataTransfer?.types.includes('Files')) event.preventDefault();
  });
  document.addEventListener('drop', (event) => {
    if (!event.dataTransfer?.files.length) return;
    event.preventDefault();
    readFile(event.dataTransfer.files[0]);
  });

  $('copy-pgn').addEventListener('click', (event) => copy(pgnText(), event.currentTarget));
  $('download-pgn').addEventListener('click', () => download(pgnText()));
}

export async function copy(text, button) {
  const label = button.textContent;
  try {
    await navigator.clipboard.writeText(text);
    button.textContent = 'Copied';
  } catch {
    button.textContent = 'Copy failed: select the text';
  }
  setTimeout(() => (button.textContent = label), 1500);
}

function download(text) {
  const url = URL.createObjectURL(new Blob([text], {type: 'application/x-chess-pgn'}));
  const link = document.createElement('a');
  link.href = url;
  link.download = 'brix-game.pgn';
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 1000);
}
