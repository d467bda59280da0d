// SPDX-License-Identifier: GPL-3.0-or-later
// A review in PGN, as lichess writes one: the evaluation of the position
// after each move in a comment, and the move's mark as a numeric glyph.
//
//   evalComment({cp: 32})            '[%eval 0.32]'
//   evalComment({mate: -3})          '[%eval #-3]'
//   nagText(JUDGEMENTS.mistake)      '$2'
//
//   reviewLine(tree)                 {nodes, positions} of the main line, for Review
//   annotate(tree, nodes, report)    the review into the tree (below)
//
// Scores are in White's view (see winning.js).
import {Chess} from 'chess.js';
import {JUDGEMENTS} from './winning.js';
import {isMoveGlyph} from './annotations.js';

// A marked move's comment as annotate writes it, to be replaced on a new review.
const REVIEW_COMMENT = /^(Inaccuracy|Mistake|Blunder)\.( \S+ was best\.)?(\s+|$)/;

// The glyph a review wrote on a move: the one its comment names, if the
// move has it. Any other glyph is the person's (or the game's as read in).
function reviewNag(node) {
  const name = REVIEW_COMMENT.exec(node.comment || '')?.[1];
  const nag = Object.values(JUDGEMENTS).find((j) => j.name === name)?.nag;
  return node.nags.includes(nag) ? nag : null;
}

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

// The figure of a side's accuracy as written: a whole percentage.
export const accuracyText = (value) => String(Math.round(value));

// A review's report (review.js) into the game tree, as lichess writes an
// annotated game: after each move of the reviewed line (`nodes`: the start,
// then each move) the evaluation of the position it reached; after a marked
// move its glyph, a comment "Mistake. Nf3 was best." naming the engine's
// best move in the position before it, and that move's line as a variation
// there. Once every position is known, each side's accuracy goes into the
// headers WhiteAccuracy and BlackAccuracy. What an earlier review wrote
// (glyphs, comments, its variations) is replaced; the person's own NAGs,
// comments and variations stay, and a move with a move glyph of its own
// (!, ?, !!, ??, !?, ?!, □, ⨀) keeps it in place of the review's mark. Returns the variations' first nodes.
export function annotate(tree, nodes, report) {
  const lines = [];
  nodes.forEach((node, ply) => {
    if (ply === 0) return;
    const mark = report.marks[ply];
    const parent = nodes[ply - 1];
    const written = reviewNag(node);
    node.nags = node.nags.filter((nag) => nag !== written);
    // One move glyph a move: a person's own stays, and the mark is not added.
    if (mark && !node.nags.some(isMoveGlyph)) node.nags.unshift(mark.nag);
    if (report.evals[ply]) node.evalText = evalComment(report.evals[ply]).replace(/^\[%eval (.*)\]$/, '$1');
    const own = (node.comment || '').replace(REVIEW_COMMENT, '');
    const best = report.best[ply - 1];
    let text = '';
    for (const child of parent.children.slice()) {
      if (child.fromReview && (!mark || child.move.uci !== best?.bestmove)) tree.delete(child);
    }
    if (mark) {
      text = `${mark.name}.`;
      if (best?.bestmove && best.bestmove !== node.move.uci) {
        const line = bestLine(tree, parent, best.pv?.[0] === best.bestmove ? best.pv : [best.bestmove]);
        if (line) {
          text += ` ${line.move.san} was best.`;
          lines.push(line);
        }
      }
    }
    node.comment = [text, own].filter(Boolean).join(' ');
  });
  if (report.complete && report.accuracy.white !== null) tree.setHeader('WhiteAccuracy', accuracyText(report.accuracy.white));
  if (report.complete && report.accuracy.black !== null) tree.setHeader('BlackAccuracy', accuracyText(report.accuracy.black));
  return lines;
}

// The engine's line from `from` as a variation (moves that are already
// there are followed, not doubled); its first node, or null when its first
// move is not legal there. The line stops at its first illegal move.
function bestLine(tree, from, pv) {
  let first = null;
  let at = from;
  for (const uci of pv) {
    const known = at.children.some((child) => child.move.uci === uci);
    let next;
    try {
      next = tree.play(at, uci);
    } catch {
      break;
    }
    if (!known) next.fromReview = true;
    first ??= next;
    at = next;
  }
  return first;
}

// A tree's main line as a review takes it: its nodes (the start, then each
// move) and for each the position Review searches, the side to move, and
// how the game ends there, if it does.
export function reviewLine(tree) {
  const nodes = [tree.root, ...tree.mainLine()];
  const positions = nodes.map((node) => {
    const chess = new Chess(node.fen);
    const over = chess.isCheckmate() ? 'checkmate' : chess.isStalemate() || chess.isInsufficientMaterial() ? 'draw' : null;
    return {position: tree.positionCommand(node), turn: chess.turn(), terminal: over};
  });
  return {nodes, positions};
}
