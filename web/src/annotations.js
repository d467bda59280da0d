// SPDX-License-Identifier: GPL-3.0-or-later
// A person's own notes on a move, without the page: the glyphs lichess's
// analysis board offers and how they toggle, and the arrows and circles
// drawn on the board as PGN keeps them in a comment.
//
//   toggleGlyph([1, 14], 3)             [3, 14]   (!! replaces !)
//   toggleGlyph([3, 14], 3)             [14]      (pressed again: removed)
//   parseArrows('Gc2c4,Re5e7,Xz9a1')    [{colour: 'G', from: 'c2', to: 'c4'}, {colour: 'R', from: 'e5', to: 'e7'}]
//   parseCircles('Rd4 Gf6')             [{colour: 'R', square: 'd4'}, {colour: 'G', square: 'f6'}]
//   colourOf({shiftKey: true})          'R'
//   toggleShape(shapes, shape)          drawn again: removed; in another colour: recoloured

// The glyphs, grouped as lichess groups them: one move glyph and one
// position glyph at a time, observations any number. `key`: the page's key.
// Lichess writes a slight edge ⩲ and ⩱, which many systems have no font
// for: here they are written +=, =+ as printed books did.
export const GLYPHS = [
  {nag: 1, symbol: '!', name: 'Good move', group: 'move', key: '1'},
  {nag: 2, symbol: '?', name: 'Mistake', group: 'move', key: '2'},
  {nag: 3, symbol: '!!', name: 'Brilliant move', group: 'move', key: '3'},
  {nag: 4, symbol: '??', name: 'Blunder', group: 'move', key: '4'},
  {nag: 5, symbol: '!?', name: 'Interesting move', group: 'move', key: '5'},
  {nag: 6, symbol: '?!', name: 'Dubious move', group: 'move', key: '6'},
  {nag: 7, symbol: '□', name: 'Only move', group: 'move'},
  {nag: 22, symbol: '⨀', name: 'Zugzwang', group: 'move'},
  {nag: 10, symbol: '=', name: 'Equal position', group: 'position'},
  {nag: 13, symbol: '∞', name: 'Unclear position', group: 'position'},
  {nag: 14, symbol: '+=', name: 'White is slightly better', group: 'position'},
  {nag: 15, symbol: '=+', name: 'Black is slightly better', group: 'position'},
  {nag: 16, symbol: '±', name: 'White is better', group: 'position'},
  {nag: 17, symbol: '∓', name: 'Black is better', group: 'position'},
  {nag: 18, symbol: '+−', name: 'White is winning', group: 'position'},
  {nag: 19, symbol: '−+', name: 'Black is winning', group: 'position'},
  {nag: 146, symbol: 'N', name: 'Novelty', group: 'observation'},
  {nag: 32, symbol: '↑↑', name: 'Development', group: 'observation'},
  {nag: 36, symbol: '↑', name: 'Initiative', group: 'observation'},
  {nag: 40, symbol: '→', name: 'Attack', group: 'observation'},
  {nag: 132, symbol: '⇆', name: 'Counterplay', group: 'observation'},
  {nag: 138, symbol: '⊕', name: 'Time trouble', group: 'observation'},
  {nag: 44, symbol: '=∞', name: 'With compensation', group: 'observation'},
  {nag: 140, symbol: '∆', name: 'With the idea', group: 'observation'},
];

export const GROUPS = [['move', 'Move'], ['position', 'Position'], ['observation', 'Observation']];

const BY_NAG = new Map(GLYPHS.map((glyph) => [glyph.nag, glyph]));

export const glyphOf = (nag) => BY_NAG.get(nag) ?? null;
export const isMoveGlyph = (nag) => BY_NAG.get(nag)?.group === 'move';

// The NAGs in the order they are written: the move glyph, the position
// glyph, the observations, then any other NAG as it came.
const rank = (nag) => {
  const group = BY_NAG.get(nag)?.group;
  return group ? GROUPS.findIndex(([name]) => name === group) : GROUPS.length;
};

// `nags` with `nag` pressed: removed when there, else added in place of
// the one of its group (observations are added alongside each other). A
// NAG not in the table changes nothing.
export function toggleGlyph(nags, nag) {
  const glyph = BY_NAG.get(nag);
  if (!glyph) return nags.slice();
  if (nags.includes(nag)) return nags.filter((n) => n !== nag);
  const kept = glyph.group === 'observation' ? nags : nags.filter((n) => BY_NAG.get(n)?.group !== glyph.group);
  return [...kept, nag].map((n, i) => [n, i]).sort((a, b) => rank(a[0]) - rank(b[0]) || a[1] - b[1]).map(([n]) => n);
}

// ---- arrows and circles ----

export const COLOURS = {G: 'green', R: 'red', Y: 'yellow', B: 'blue'};

// The colour a right-click draws in, as on lichess: plain green, Shift or
// Ctrl red, Alt (or Meta, AltGr) blue, both yellow.
export function colourOf({shiftKey = false, ctrlKey = false, altKey = false, metaKey = false, altGraph = false} = {}) {
  const red = shiftKey || ctrlKey;
  const blue = altKey || metaKey || altGraph;
  return red && blue ? 'Y' : red ? 'R' : blue ? 'B' : 'G';
}

const ARROW = /^([GRYB])([a-h][1-8])([a-h][1-8])$/;
const CIRCLE = /^([GRYB])([a-h][1-8])$/;
const codes = (text) => (Array.isArray(text) ? text : String(text ?? '').split(/[\s,]+/)).filter(Boolean);

// [%cal …] codes as arrows; a code that is not one (a bad colour or square,
// an arrow to its own square) is left out.
export function parseArrows(text) {
  return codes(text).map((code) => ARROW.exec(code))
    .filter((m) => m && m[2] !== m[3]).map(([, colour, from, to]) => ({colour, from, to}));
}

// [%csl …] codes as circles, bad ones left out.
export function parseCircles(text) {
  return codes(text).map((code) => CIRCLE.exec(code)).filter(Boolean).map(([, colour, square]) => ({colour, square}));
}

export const formatArrows = (arrows) => arrows.map((a) => `${a.colour}${a.from}${a.to}`).join(',');
export const formatCircles = (circles) => circles.map((c) => `${c.colour}${c.square}`).join(',');

// The shapes of a node's commands ({cal, csl}) and back.
export function shapesOf(commands = {}) {
  return {arrows: parseArrows(commands.cal), circles: parseCircles(commands.csl)};
}

export function withShapes(commands = {}, {arrows, circles}) {
  const next = {...commands};
  delete next.cal;
  delete next.csl;
  if (arrows.length) next.cal = formatArrows(arrows);
  if (circles.length) next.csl = formatCircles(circles);
  return next;
}

// A shape drawn on `shapes` ({arrows, circles}), as lichess does: a circle
// ({colour, square}) or an arrow ({colour, from, to}) drawn where one is in
// the same colour removes it, in another colour recolours it, else it is
// added.
export function toggleShape({arrows, circles}, shape) {
  const toggle = (list, item, same) => {
    const found = list.find(same);
    const rest = list.filter((other) => !same(other));
    return found?.colour === item.colour ? rest : [...rest, item];
  };
  if (shape.to && shape.to !== shape.from) {
    const arrow = {colour: shape.colour, from: shape.from, to: shape.to};
    return {arrows: toggle(arrows, arrow, (a) => a.from === arrow.from && a.to === arrow.to), circles: circles.slice()};
  }
  const circle = {colour: shape.colour, square: shape.square ?? shape.from};
  return {arrows: arrows.slice(), circles: toggle(circles, circle, (c) => c.square === circle.square)};
}

// The codes as a person types them ("Ge2e4 Rd4"): arrows and circles, and
// the words that are neither.
export function readShapes(text) {
  const words = codes(text);
  const arrows = parseArrows(words);
  const circles = parseCircles(words);
  const bad = words.filter((word) => !ARROW.test(word) && !CIRCLE.test(word) || /^[GRYB]([a-h][1-8])\1$/.test(word));
  return {arrows, circles, bad};
}

export const shapesText = ({arrows, circles}) => [...arrows.map((a) => `${a.colour}${a.from}${a.to}`),
  ...circles.map((c) => `${c.colour}${c.square}`)].join(' ');
