// SPDX-License-Identifier: GPL-3.0-or-later
// The move list: the tree written out as lichess writes it, the main line
// move by move and each variation in parentheses after the move it answers.
// A click on a move selects it; the selected move is marked aria-current.

const GLYPHS = {1: '!', 2: '?', 3: '!!', 4: '??', 5: '!?', 6: '?!'};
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
  constructor(element, onSelect) {
    this.element = element;
    element.addEventListener('click', (event) => {
      const move = event.target.closest('.move');
      if (move) onSelect(Number(move.dataset.id));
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
      const mark = marks.get(node.id);
      const nag = node.nags.find((n) => GLYPHS[n]);
      if (mark) {
        span.append(el('span', `glyph ${mark.kind}`, mark.symbol));
        span.dataset.mark = mark.kind;
      } else if (nag) {
        span.append(el('span', `glyph ${KINDS[nag] || ''}`, GLYPHS[nag]));
      }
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
