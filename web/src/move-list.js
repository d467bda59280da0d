// SPDX-License-Identifier: GPL-3.0-or-later
// The move list: the tree written out as lichess writes it, the main line
// move by move and each variation in parentheses after the move it answers.
// A click on a move selects it; the selected move is marked aria-current.
// A right-click (or the menu key) asks for the move's menu.
import {glyphOf, isMoveGlyph} from './annotations.js';

const KINDS = {2: 'mistake', 4: 'blunder', 6: 'inaccuracy'};

function el(tag, className, text) {
  const node = document.createElement(tag);
  if (className) node.className = className;
  if (text !== undefined) node.textContent = text;
  return node;
}

// Parts with a space between them, so the text reads as words.
function append(container, parts) {
  for (const part of parts) {
    if (container.childNodes.length && !container.lastChild.classList?.contains('variations')) container.append(' ');
    container.append(part);
  }
}

function numberOf(node) {
  return Number(node.parent.fen.split(' ')[5]);
}

export class MoveList {
  // onMenu(id, event): the menu of a move, from a right-click on it (or on
  // the list itself, from the keyboard: the selected move's).
  constructor(element, onSelect, onMenu = () => {}) {
    this.element = element;
    element.addEventListener('click', (event) => {
      const move = event.target.closest('.move');
      if (move) onSelect(Number(move.dataset.id));
    });
    element.addEventListener('contextmenu', (event) => {
      const move = event.target.closest('.move') ?? element.querySelector('.current');
      if (!move) return;
      event.preventDefault();
      onMenu(Number(move.dataset.id), event);
    });
  }

  // Draws `tree` with `current` selected; marks: node id -> judgement
  // ({kind, symbol}) from a review, shown after the move.
  render(tree, current, marks = new Map()) {
    const moveSpan = (node, main, forceNumber) => {
      const parts = [];
      if (node.commentBefore) parts.push(el('span', 'comment', node.commentBefore));
      if (node.move.color === 'w') parts.push(el('span', 'number', `${numberOf(node)}.`));
      else if (forceNumber) parts.push(el('span', 'number', `${numberOf(node)}…`));
      const span = el('span', main ? 'move main' : 'move');
      span.dataset.id = node.id;
      span.append(el('span', 'san', node.move.san));
      // The glyphs as the PGN has them: a review's mark where the move
      // still has the review's glyph, else the person's own.
      const mark = marks.get(node.id);
      const nag = node.nags.find(isMoveGlyph);
      if (mark && nag === mark.nag) {
        span.append(el('span', `glyph ${mark.kind}`, mark.symbol));
        span.dataset.mark = mark.kind;
      } else if (nag) {
        span.append(el('span', `glyph ${KINDS[nag] || ''}`, glyphOf(nag).symbol));
      }
      const others = node.nags.filter((n) => glyphOf(n) && !isMoveGlyph(n));
      if (others.length) span.append(el('span', 'glyph other', ` ${others.map((n) => glyphOf(n).symbol).join(' ')}`));
      if (node === current) {
        span.classList.add('current');
        span.setAttribute('aria-current', 'true');
      }
      parts.push(span);
      if (node.comment) parts.push(el('span', 'comment', node.comment));
      return parts;
    };
    const line = (from, container, main, forceNumber) => {
      let force = forceNumber;
      for (let at = from; at.children.length; at = at.children[0]) {
        const [next, ...variations] = at.children;
        append(container, moveSpan(next, main, force));
        force = Boolean(next.comment);
        if (variations.length) {
          const block = el('div', 'variations');
          for (const variation of variations) {
            const inner = el('div', 'variation');
            append(inner, moveSpan(variation, false, true));
            line(variation, inner, false, Boolean(variation.comment));
            block.append(inner);
          }
          container.append(block);
          force = true;
        }
      }
    };
    const list = el('div', 'line');
    if (tree.root.comment) append(list, [el('span', 'comment', tree.root.comment)]);
    line(tree.root, list, true, true);
    this.element.replaceChildren(list);
    const selected = this.element.querySelector('.current');
    if (selected) {
      const box = this.element.getBoundingClientRect();
      const at = selected.getBoundingClientRect();
      if (at.top < box.top || at.bottom > box.bottom) this.element.scrollTop += at.top - box.top - box.height / 2;
    } else {
      this.element.scrollTop = 0;
    }
  }
}
