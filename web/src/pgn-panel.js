// SPDX-License-Identifier: GPL-3.0-or-later
// Games in and out of the page: PGN pasted, opened from a file or dropped on
// the page, read in the library's worker; one game opens on the board, a
// text with several goes into the library whole and asks which to open. A
// text that fails says where, and the game on the page stays as it was. Out:
// copy and download of the PGN the page writes.
import {readGames, gameTitle, importPgn, PgnError} from './pgn.js';

const $ = (id) => document.getElementById(id);

// onTree(tree, id): a game read, and its id in the library (or null);
// mayOpen(): resolves false when the game on the board may not give way;
// library: the Library that reads the texts.
export function bindPgnPanel({onTree, mayOpen = async () => true, pgnText, library}) {
  let games = []; // [{record, pgn, id}]
  let source = ''; // where the games came from, for the messages
  const error = (text) => ($('pgn-error').textContent = text);

  // A game's text as a tree, or null after saying why not.
  const treeOf = (text) => {
    try {
      return importPgn(text);
    } catch (e) {
      error(`${source}: ${e instanceof PgnError ? e.message : `the game could not be read (${e.message})`}`);
      return null;
    }
  };

  // What of a game read could not go on the board, or nothing.
  const note = (tree) => {
    const text = tree.leftOut.join('; ');
    error(text ? `${source}: ${text[0].toUpperCase()}${text.slice(1)}.` : '');
  };

  const load = async (game) => {
    const tree = treeOf(game.pgn);
    if (!tree || !(await mayOpen())) return;
    note(tree);
    $('game-picker').hidden = true;
    onTree(tree, game.id ?? null);
  };

  const read = async (text, from) => {
    source = from;
    try {
      games = await library.read(text);
    } catch (e) {
      error(`${source}: ${e.message}`);
      return;
    }
    if (games.length === 0) {
      // The page's own reader says where the text fails.
      try {
        readGames(text);
        error(`${source}: Not PGN: no game found in the text`);
      } catch (e) {
        error(`${source}: ${e.message}`);
      }
      return;
    }
    if (games.length === 1) {
      // The text as written, read by the page's reader: its messages point into it.
      const tree = treeOf(text);
      if (!tree || !(await mayOpen())) return;
      note(tree);
      $('game-picker').hidden = true;
      let id = null;
      try {
        id = await library.add(games[0]);
      } catch {
        // The game is on the board all the same; the library says why it keeps nothing.
      }
      onTree(tree, id);
      return;
    }
    const choice = $('game-choice');
    choice.replaceChildren(...games.map((game, index) =>
      Object.assign(document.createElement('option'), {value: index, textContent: gameTitle({tags: game.record.headers}, index)})));
    error('');
    $('game-picker').hidden = false;
    $('game-count').textContent = `${games.length} games${library.store ? ', all in the library' : ''}: pick one to open.`;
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

export function download(text, name = 'brix-game.pgn') {
  const url = URL.createObjectURL(new Blob([text], {type: 'application/x-chess-pgn'}));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 1000);
}
