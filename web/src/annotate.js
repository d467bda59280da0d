// SPDX-License-Identifier: GPL-3.0-or-later
// A review in PGN, as lichess writes one: the evaluation of the position
// after each move in a comment, and the move's mark as a numeric glyph.
//
//   evalComment({cp: 32})            '[%eval 0.32]'
//   evalComment({mate: -3})          '[%eval #-3]'
//   nagText(JUDGEMENTS.mistake)      '$2'
//
// Scores are in White's view (see winning.js).

// Pawns written as lichess writes them: the shortest decimal, with at least
// one digit after the point (0.32, 1.5, 0.0, -2.0). A position already
// mated is #0.
export function evalComment(score) {
  if (!score) return '';
  if (score.mate !== undefined) return `[%eval #${score.mate}]`;
  const pawns = String(score.cp / 100);
  return `[%eval ${pawns.includes('.') ? pawns : pawns + '.0'}]`;
}

export function nagText(mark) {
  return mark ? `$${mark.nag}` : '';
}
