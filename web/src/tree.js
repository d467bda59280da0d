// SPDX-License-Identifier: GPL-3.0-or-later
// A game as a tree of moves: each node is a position reached by a move, its
// first child the main continuation and the others variations. The tree
// checks every move with the rules library, so every node is legal.
import {Chess, DEFAULT_POSITION} from 'chess.js';

let nextId = 1;

function makeNode(parent, move, fen) {
  return {
    id: nextId++,
    parent,
    children: [],
    fen,
    ply: parent ? parent.ply + 1 : 0,
    move, // {san, uci, from, to, color, promotion} or null at the root
    comment: '', // after the move (before the first move, at the root)
    nags: [], // numbers: 1 for !, 2 for ?, 6 for ?!…
    evalText: '', // the [%eval …] read from a PGN, as written there
  };
}

// A chess.js move as the little the tree keeps. A null move (a pass, as
// databases write `--` or `Z0`) has no squares; UCI writes it 0000.
function moveOf(m, isNull) {
  if (isNull) return {san: '--', uci: '0000', color: m.color, null: true};
  return {san: m.san, uci: m.from + m.to + (m.promotion || ''), from: m.from, to: m.to, color: m.color,
    promotion: m.promotion};
}

export const isNullMove = (move) => move === '--' || move === 'Z0';

// A move as people name it: "12. Nf3", "12... Nf6".
export function moveLabel(node) {
  const number = Number(node.parent.fen.split(' ')[5]);
  return `${number}${node.move.color === 'w' ? '.' : '...'} ${node.move.san}`;
}

export class GameTree {
  // headers: [[name, value], …] in the order they are written.
  constructor(startFen = DEFAULT_POSITION, headers = []) {
    this.startFen = new Chess(startFen).fen(); // throws on a position the rules library refuses
    this.headers = headers.map(([name, value]) => [name, value]);
    this.root = makeNode(null, null, this.startFen);
    this.nodes = new Map([[this.root.id, this.root]]);
  }

  header(name) {
    const found = this.headers.find(([key]) => key === name);
    return found ? found[1] : undefined;
  }

  setHeader(name, value) {
    const found = this.headers.find(([key]) => key === name);
    if (found) found[1] = value;
    else this.headers.push([name, value]);
  }

  byId(id) {
    return this.nodes.get(Number(id));
  }

  // Plays a move (SAN, UCI text or {from, to, promotion}, or a null move)
  // after `node`; returns the child it leads to, an existing one when the
  // move is already there. Throws on an illegal move (a null move in check).
  play(node, move) {
    const chess = new Chess(node.fen);
    const pass = isNullMove(move);
    let played;
    try {
      played = pass ? chess.move(null) : chess.move(typeof move === 'string' && /^[a-h][1-8][a-h][1-8][qrbn]?$/.test(move)
        ? {from: move.slice(0, 2), to: move.slice(2, 4), promotion: move[4]} : move);
    } catch {
      throw new Error(`${typeof move === 'string' ? move : JSON.stringify(move)} is not a legal move here`);
    }
    const data = moveOf(played, pass);
    const existing = node.children.find((child) => child.move.uci === data.uci);
    if (existing) return existing;
    const child = makeNode(node, data, chess.fen());
    node.children.push(child);
    this.nodes.set(child.id, child);
    return child;
  }

  // The nodes from the root's first move down to `node`.
  path(node) {
    const nodes = [];
    for (let at = node; at && at.parent; at = at.parent) nodes.push(at);
    return nodes.reverse();
  }

  // The main continuation from `node` (not included) to its end.
  continuation(node) {
    const nodes = [];
    for (let at = node.children[0]; at; at = at.children[0]) nodes.push(at);
    return nodes;
  }

  mainLine() {
    return this.continuation(this.root);
  }

  isMainLine(node) {
    for (let at = node; at.parent; at = at.parent) if (at.parent.children[0] !== at) return false;
    return true;
  }

  // The last node of the line `node` is in (following first children).
  lineEnd(node) {
    let at = node;
    while (at.children.length) at = at.children[0];
    return at;
  }

  // Removes `node` and everything after it; returns its parent.
  delete(node) {
    if (!node.parent) throw new Error('the start position cannot be deleted');
    const parent = node.parent;
    parent.children.splice(parent.children.indexOf(node), 1);
    const forget = (at) => {
      this.nodes.delete(at.id);
      at.children.forEach(forget);
    };
    forget(node);
    return parent;
  }

  // Makes the variation `node` is in the main continuation of its parent
  // line, one level up; with toMain, all the way up to the main line.
  promote(node, toMain = false) {
    for (let at = node; at.parent; at = at.parent) {
      const siblings = at.parent.children;
      const index = siblings.indexOf(at);
      if (index > 0) {
        siblings.splice(index, 1);
        siblings.unshift(at);
        if (!toMain) return;
      }
    }
  }

  // The moves from the start to `node` as UCI text, for the engine.
  uciMoves(node) {
    return this.path(node).map((at) => at.move.uci);
  }

  // The engine's position command for `node`. The engine takes no null
  // move: a line with one starts from the position after its last.
  positionCommand(node) {
    const path = this.path(node);
    let from = -1;
    path.forEach((at, i) => at.move.null && (from = i));
    const startFen = from < 0 ? this.startFen : path[from].fen;
    const moves = path.slice(from + 1).map((at) => at.move.uci);
    const base = startFen === DEFAULT_POSITION ? 'position startpos' : `position fen ${startFen}`;
    return moves.length ? `${base} moves ${moves.join(' ')}` : base;
  }
}

export {DEFAULT_POSITION};
