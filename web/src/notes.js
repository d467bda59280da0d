// SPDX-License-Identifier: GPL-3.0-or-later
// The person's notes on the selected move, under the move list: its glyphs
// as toggle buttons, and a box (opened with `c`) with its comment and its
// arrows and circles written as codes. A menu of the same glyphs opens on
// a move of the list (right-click, the menu key or Shift+F10). The rules
// are annotations.js's; this module only shows them and hands changes on.
import {moveLabel} from './tree.js';
import {GLYPHS, GROUPS, readShapes, shapesOf, shapesText, toggleGlyph, withShapes} from './annotations.js';

const COMMENT_DELAY = 400; // ms of quiet typing before the game takes the comment

function el(tag, attributes = {}, text) {
  const node = document.createElement(tag);
  for (const [name, value] of Object.entries(attributes)) node.setAttribute(name, value);
  if (text !== undefined) node.textContent = text;
  return node;
}

const glyphLabel = (glyph) => `${glyph.name} (${glyph.symbol})`;

// A node's name as the notes say it: "after 12. Nf3", "before the first move".
export function placeOf(node) {
  return node.parent ? `after ${moveLabel(node)}` : 'before the first move';
}

export class Notes {
  // changed(node): a note of `node` changed (the game is to be kept);
  // shapes(node): its arrows and circles changed (the board is to follow);
  // back(): where the keyboard goes when a box or the menu is left.
  constructor(section, {changed, shapes, back}) {
    this.section = section;
    this.changed = changed;
    this.shapesChanged = shapes;
    this.back = back;
    this.node = null;
    this.timer = null;
    this.menu = null;
    section.replaceChildren();
    const groups = GROUPS.map(([group, name]) => {
      const row = el('div', {role: 'group', 'aria-label': `${name} glyphs`, class: `glyphs glyphs-${group}`});
      for (const glyph of GLYPHS.filter((g) => g.group === group)) {
        const button = el('button', {type: 'button', 'aria-pressed': 'false', 'aria-label': glyphLabel(glyph),
          title: glyph.key ? `${glyph.name} (key ${glyph.key})` : glyph.name, 'data-nag': glyph.nag}, glyph.symbol);
        button.addEventListener('click', () => this.toggle(this.node, glyph.nag));
        row.append(button);
      }
      return row;
    });
    this.box = el('details', {class: 'notes-box'});
    this.box.append(el('summary', {}, 'Comment, more glyphs, arrows and circles'));
    this.commentLabel = el('label', {for: 'comment'}, 'Comment');
    this.comment = el('textarea', {id: 'comment', rows: '3', spellcheck: 'true'});
    this.shapesInput = el('input', {id: 'shapes', type: 'text', spellcheck: 'false', autocomplete: 'off',
      'aria-describedby': 'shapes-help shapes-error'});
    this.shapesError = el('p', {id: 'shapes-error', class: 'error', role: 'alert'});
    this.clearButton = el('button', {id: 'clear-shapes', type: 'button'}, 'Clear arrows and circles (x)');
    const shapesLabel = el('label', {for: 'shapes'}, 'Arrows and circles');
    const help = el('p', {id: 'shapes-help', class: 'hint'},
      'Right-click a square for a circle, drag with the right button for an arrow; Shift red, Alt blue, both yellow. ' +
      'Or type codes: Ge2e4 a green arrow, Rd4 a red circle (G, R, Y, B).');
    this.box.append(this.commentLabel, this.comment, groups[1], groups[2], shapesLabel, this.shapesInput, help,
      this.shapesError, el('div', {class: 'buttons'}));
    this.box.lastChild.append(this.clearButton);
    section.append(groups[0], this.box);
    this.buttons = [...section.querySelectorAll('[data-nag]')];

    this.comment.addEventListener('input', () => {
      clearTimeout(this.timer);
      this.timer = setTimeout(() => this.commitComment(), COMMENT_DELAY);
    });
    this.comment.addEventListener('change', () => this.commitComment());
    this.comment.addEventListener('keydown', (event) => {
      if (event.key !== 'Escape') return;
      this.commitComment();
      this.back();
    });
    this.shapesInput.addEventListener('change', () => this.typedShapes());
    this.shapesInput.addEventListener('input', () => (this.shapesError.textContent = ''));
    this.clearButton.addEventListener('click', () => this.clearShapes());
  }

  // The selected node's notes. The comment being typed stays as it is while
  // the same node is shown again; a comment typed on another node is taken
  // before the box shows this one.
  show(node) {
    if (node !== this.node) this.commitComment();
    const same = node === this.node;
    this.node = node;
    for (const button of this.buttons) {
      button.setAttribute('aria-pressed', String(node.nags?.includes(Number(button.dataset.nag)) ?? false));
      button.disabled = !node.parent; // glyphs are a move's: the start has none
    }
    this.commentLabel.textContent = `Comment ${placeOf(node)}`;
    if (!same || document.activeElement !== this.comment) this.comment.value = node.comment || '';
    if (!same || document.activeElement !== this.shapesInput) this.shapesInput.value = shapesText(shapesOf(node.commands));
    if (!same) this.shapesError.textContent = '';
  }

  // The key `c`: the box open, the comment to type in.
  focusComment() {
    this.box.open = true;
    this.comment.focus();
  }

  commitComment() {
    clearTimeout(this.timer);
    this.timer = null;
    const node = this.node;
    if (!node || this.comment.value === (node.comment || '')) return;
    node.comment = this.comment.value;
    this.changed(node);
  }

  toggle(node, nag) {
    if (!node?.parent) return;
    node.nags = toggleGlyph(node.nags, nag);
    if (node === this.node) this.show(node);
    this.changed(node);
  }

  setShapes(node, shapes) {
    node.commands = withShapes(node.commands, shapes);
    if (node === this.node) this.show(node);
    this.shapesChanged(node);
    this.changed(node);
  }

  clearShapes() {
    if (this.node) this.setShapes(this.node, {arrows: [], circles: []});
  }

  typedShapes() {
    const {arrows, circles, bad} = readShapes(this.shapesInput.value);
    this.shapesError.textContent = bad.length ? `Not an arrow or a circle: ${bad.join(' ')}` : '';
    if (this.node) this.setShapes(this.node, {arrows, circles});
  }

  // ---- the menu on a move ----

  // The glyph menu of `node`, at the point (x, y) of the window or next to
  // `anchor`; the keyboard moves in it with the arrows, Escape leaves it.
  openMenu(node, {x, y, anchor} = {}) {
    this.closeMenu(false);
    if (!node?.parent) return;
    const menu = el('div', {role: 'menu', class: 'glyph-menu', 'aria-label': `Glyphs ${placeOf(node)}`});
    const items = [];
    const item = (role, label, text, act, checked) => {
      const button = el('button', {type: 'button', role, tabindex: '-1', 'aria-label': label}, text);
      if (checked !== undefined) button.setAttribute('aria-checked', String(checked));
      button.addEventListener('click', () => {
        this.closeMenu(true);
        act();
      });
      items.push(button);
      return button;
    };
    menu.append(item('menuitem', 'Comment', 'Comment…', () => this.focusComment()));
    for (const [group] of GROUPS) {
      const row = el('div', {role: 'group', class: `glyphs glyphs-${group}`});
      for (const glyph of GLYPHS.filter((g) => g.group === group)) {
        row.append(item('menuitemcheckbox', glyphLabel(glyph), glyph.symbol, () => this.toggle(node, glyph.nag),
          node.nags.includes(glyph.nag)));
      }
      menu.append(row);
    }
    menu.addEventListener('keydown', (event) => {
      const at = items.indexOf(document.activeElement);
      const go = {ArrowDown: at + 1, ArrowRight: at + 1, ArrowUp: at - 1, ArrowLeft: at - 1, Home: 0, End: items.length - 1}[event.key];
      if (go !== undefined) items[(go + items.length) % items.length].focus();
      else if (event.key === 'Escape' || event.key === 'Tab') this.closeMenu(true);
      else return;
      event.preventDefault();
      event.stopPropagation();
    });
    document.body.append(menu);
    const box = anchor?.getBoundingClientRect();
    const left = x ?? box?.left ?? 0;
    const top = y ?? box?.bottom ?? 0;
    menu.style.left = `${Math.max(0, Math.min(left, innerWidth - menu.offsetWidth - 4))}px`;
    menu.style.top = `${Math.max(0, Math.min(top, innerHeight - menu.offsetHeight - 4))}px`;
    this.menu = menu;
    this.outside = (event) => {
      if (!menu.contains(event.target)) this.closeMenu(false);
    };
    document.addEventListener('pointerdown', this.outside);
    items[0].focus();
  }

  closeMenu(refocus) {
    if (!this.menu) return;
    document.removeEventListener('pointerdown', this.outside);
    this.menu.remove();
    this.menu = null;
    if (refocus) this.back();
  }
}
