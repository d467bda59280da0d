// SPDX-License-Identifier: GPL-3.0-or-later
// A PGN text cut into its games before any is parsed, so that one bad game
// is named and left out while the others are read:
//
//   splitGames(text)   [{text, line}]: each game's text and the line it starts on
//
// A game starts at a tag line ("[Name ...") that follows movetext, or at
// the first tag line of the text; braces' comments (which may hold
// "[%eval ...]" at the start of a line) and ";" comments are skipped over.

export function splitGames(text) {
  const lines = text.replace(/^\uFEFF/, '').split(/\r?\n/);
  const games = [];
  let start = 0;
  let inComment = false;
  let afterMoves = false; // movetext seen since the last game started
  const close = (end) => {
    const body = lines.slice(start, end).join('\n');
    if (body.trim()) games.push({text: body + '\n', line: start + 1});
    start = end;
  };
  lines.forEach((line, index) => {
    if (!inComment && /^\s*\[/.test(line)) {
      if (afterMoves) {
        close(index);
        afterMoves = false;
      }
      return;
    }
    if (!inComment && line.trim() === '') return;
    if (!inComment && line.startsWith('%')) return; // an escape line
    for (let i = 0; i < line.length; i++) {
      const c = line[i];
      if (inComment) {
        if (c === '}') inComment = false;
      } else if (c === '{') {
        inComment = true;
        afterMoves = true;
      } else if (c === ';') {
        break;
      } else if (!/\s/.test(c)) {
        afterMoves = true;
      }
    }
  });
  close(lines.length);
  return games;
}
