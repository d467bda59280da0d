// SPDX-License-Identifier: GPL-3.0-or-later
// PGN in and out of the game tree. Reading is @mliebelt/pgn-parser's (it
// knows variations, comments, NAGs and [%…] commands); each move is then
// played into a GameTree, so an illegal one is found and named. Writing is
// this module's: headers in their order, comments, NAGs, variations in
// parentheses, [%eval] and [%clk] commands back into their comments.
import {DEFAULT_POSITION, GameTree, isNullMove, moveLabel} from './tree.js';
import {formatArrows, formatCircles, parseArrows, parseCircles} from './annotations.js';
import {castlingRefused, chess960Castling, normalisePgn, otherVariant, playReading, variantIn, variantRefused}
  from './lenient.js';

// The page loads the parser as a classic script (it is a UMD bundle); Node
// imports the package.
const parser = globalThis.PgnParser ?? (await import('@mliebelt/pgn-parser')).default;

export class PgnError extends Error {}

function locate(text, error) {
  const start = error.location?.start;
  if (!start) return error.message;
  const line = text.split('\n')[start.line - 1] ?? '';
  const found = error.found == null ? 'the text ends too early' : `"${error.found}" is not expected there`;
  return `line ${start.line}, column ${start.column}: ${found} (${line.trim().slice(0, 60)})`;
}

// The games in a PGN text: [{tags, moves, gameComment}] as the parser gives
// them, moves as people write them (0-0, nf3, ♘f3) read too. Throws
// PgnError saying where the text failed, or naming the variant it is of.
export function readGames(text) {
  let games;
  try {
    games = parser.parseGames(normalisePgn(text.replace(/^\uFEFF/, '')));
  } catch (error) {
    const variant = variantIn(text);
    throw new PgnError(variant ? variantRefused(variant) : `Not PGN: ${locate(text, error)}`);
  }
  games = games.filter((game) => game.moves.length || Object.keys(game.tags || {}).length > 1);
  if (!games.length) throw new PgnError('Not PGN: no game found in the text');
  return games;
}

// The parser turns some tags into objects; the text as written is in value.
const tagText = (value) => (value && typeof value === 'object' ? value.value ?? '' : String(value ?? ''));

export function gameTitle(game, index) {
  const tag = (name) => tagText(game.tags?.[name]);
  const names = `${tag('White') || '?'} – ${tag('Black') || '?'}`;
  const extra = [tag('Event'), tag('Date'), tag('Result')].filter((t) => t && !/^[?.*]+$/.test(t));
  return `${index + 1}. ${names}${extra.length ? ` (${extra.join(', ')})` : ''}`;
}

function commandsOf(diag) {
  const commands = {};
  if (!diag) return commands;
  // The parser reads an eval as a number: written back as lichess writes
  // pawns, with a digit after the point (0.0, -2.0), so a review reads back
  // as it was written.
  if (diag.eval !== undefined) commands.eval = Number.isInteger(diag.eval) ? diag.eval.toFixed(1) : String(diag.eval);
  if (diag.clk !== undefined) commands.clk = String(diag.clk);
  // Arrows and circles: the parser reads good codes as lists and leaves a
  // command with a bad one as text; either way the good codes are kept.
  const arrows = parseArrows(diag.colorArrows ?? diag.cal);
  const circles = parseCircles(diag.colorFields ?? diag.csl);
  if (arrows.length) commands.cal = formatArrows(arrows);
  if (circles.length) commands.csl = formatCircles(circles);
  return commands;
}

const joinComments = (...parts) => parts.flat().map((part) => (part || '').trim()).filter((part) => part).join(' ');

// One parsed game as a GameTree. Throws PgnError naming the move that fails.
export function treeOf(game) {
  const headers = Object.entries(game.tags || {})
    .filter(([name]) => name !== 'messages')
    .map(([name, value]) => [name, tagText(value)]);
  const tags = Object.fromEntries(headers);
  const variant = otherVariant(tags);
  if (variant) throw new PgnError(variantRefused(variant));
  let start = DEFAULT_POSITION;
  if (tags.FEN && tags.SetUp !== '0') start = tags.FEN;
  let tree;
  try {
    tree = new GameTree(start, headers);
  } catch (error) {
    throw new PgnError(`The FEN header is not a position: ${error.message}`);
  }
  tree.root.comment = joinComments(game.gameComment?.comment);
  tree.root.commands = commandsOf(game.gameComment);
  delete tree.root.commands.eval;
  tree.leftOut = []; // what of the text could not go into the tree, said plainly
  const walk = (moves, from, inVariation) => {
    let at = from;
    for (const parsed of moves) {
      const san = parsed.notation.notation;
      let node;
      try {
        node = playReading(san, (reading) => tree.play(at, reading));
      } catch {
        const number = Number(at.fen.split(' ')[5]);
        const label = `${number}${at.fen.split(' ')[1] === 'w' ? '.' : '...'} ${san}`;
        if (start !== DEFAULT_POSITION && chess960Castling(at.fen, san)) throw new PgnError(castlingRefused(label));
        if (isNullMove(san)) {
          // A pass in check has no position after it: the line is kept up to it.
          const left = moves.length - moves.indexOf(parsed);
          tree.leftOut.push(`${inVariation ? 'a variation' : 'the game'} stops before ${label}: a null move is not ` +
            `allowed in check (${left} ${left === 1 ? 'move' : 'moves'} left out)`);
          return;
        }
        const after = at.parent ? ` after ${moveLabel(at)}` : ' from the start position';
        throw new PgnError(`Move ${label} is not legal${after}${inVariation ? ', in a variation' : ''}`);
      }
      node.comment = joinComments(node.comment, parsed.commentAfter);
      node.commentBefore = joinComments(parsed.commentMove, parsed.commentBefore);
      node.nags = (parsed.nag || []).map((nag) => Number(String(nag).replace('$', ''))).filter(Number.isInteger);
      node.commands = commandsOf(parsed.commentDiag);
      node.evalText = node.commands.eval ?? '';
      for (const variation of parsed.variations || []) walk(variation, at, true);
      at = node;
    }
  };
  walk(game.moves, tree.root, false);
  return tree;
}

// The text of a PGN with one game in it, as a tree; `index` picks a game
// from a text with several.
export function importPgn(text, index = 0) {
  const games = readGames(text);
  if (index >= games.length) throw new PgnError(`There is no game ${index + 1}: the text holds ${games.length}`);
  return treeOf(games[index]);
}

// ---- writing ----

const escapeTag = (value) => String(value).replace(/\\/g, '\\\\').replace(/"/g, '\\"');
const cleanComment = (text) => text.replace(/[{}]/g, '').trim();

function commentOf(node) {
  // The evaluation first, as the parser reads the commands back.
  const {eval: _, ...rest} = node.commands || {};
  const commands = node.evalText ? {eval: node.evalText, ...rest} : rest;
  const parts = Object.entries(commands).map(([name, value]) => `[%${name} ${value}]`);
  if (node.comment) parts.push(cleanComment(node.comment));
  return parts.length ? `{ ${parts.join(' ')} }` : '';
}

function moveTokens(node, forceNumber) {
  const tokens = [];
  if (node.commentBefore) tokens.push(`{ ${cleanComment(node.commentBefore)} }`);
  const number = Number(node.parent.fen.split(' ')[5]);
  if (node.move.color === 'w') tokens.push(`${number}.`);
  else if (forceNumber || node.commentBefore) tokens.push(`${number}...`);
  tokens.push(node.move.san);
  for (const nag of node.nags) tokens.push(`$${nag}`);
  const comment = commentOf(node);
  if (comment) tokens.push(comment);
  return {tokens, commented: comment !== ''};
}

function lineTokens(from, forceNumber) {
  const tokens = [];
  let force = forceNumber;
  for (let at = from; at.children.length; at = at.children[0]) {
    const [main, ...variations] = at.children;
    const first = moveTokens(main, force);
    tokens.push(...first.tokens);
    force = first.commented;
    for (const variation of variations) {
      const start = moveTokens(variation, true);
      tokens.push('(', ...start.tokens, ...lineTokens(variation, start.commented), ')');
      force = true;
    }
  }
  return tokens;
}

function wrap(tokens, width = 80) {
  const lines = [];
  let line = '';
  for (const token of tokens) {
    const glue = line === '' || line.endsWith('(') || token === ')' ? '' : ' ';
    if (line && glue && line.length + 1 + token.length > width) {
      lines.push(line);
      line = token;
    } else {
      line += glue + token;
    }
  }
  if (line) lines.push(line);
  return lines.join('\n');
}

// The tree as PGN text: its headers (Result always among them), then the
// moves, then the result.
export function exportPgn(tree) {
  const headers = tree.headers.slice();
  if (!headers.some(([name]) => name === 'Result')) headers.push(['Result', '*']);
  if (tree.startFen !== DEFAULT_POSITION && !headers.some(([name]) => name === 'FEN')) {
    headers.push(['SetUp', '1'], ['FEN', tree.startFen]);
  }
  const result = headers.find(([name]) => name === 'Result')[1] || '*';
  const tokens = [];
  const before = commentOf(tree.root); // the comment before the first move, with its drawings
  if (before) tokens.push(before);
  tokens.push(...lineTokens(tree.root, true), result);
  const head = headers.map(([name, value]) => `[${name} "${escapeTag(value)}"]`).join('\n');
  return `${head}\n\n${wrap(tokens)}\n`;
}
