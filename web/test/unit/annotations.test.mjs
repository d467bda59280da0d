// SPDX-License-Identifier: GPL-3.0-or-later
// A person's own notes without the page: glyphs toggled as lichess toggles
// them, arrows and circles read from and written to their PGN codes (bad
// codes left out), the colour each modifier key draws in, and a shape drawn
// again taken away.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {GLYPHS, colourOf, formatArrows, formatCircles, parseArrows, parseCircles, readShapes, shapesOf, shapesText,
  toggleGlyph, toggleShape, withShapes} from '../../src/annotations.js';

test('glyphs: one move glyph and one position glyph at a time, observations alongside, pressed again taken off', () => {
  const steps = [
    // [nags before, pressed, nags after]
    [[], 1, [1]],
    [[1], 3, [3]], // !! replaces !
    [[3], 3, []], // pressed again: off
    [[2, 14], 7, [7, 14]], // □ is a move glyph too, as on lichess
    [[14], 22, [22, 14]], // the move glyph written first
    [[6, 14], 19, [6, 19]], // −+ replaces ⩲
    [[6, 19], 146, [6, 19, 146]],
    [[6, 146], 40, [6, 146, 40]], // observations add up
    [[6, 146, 40], 146, [6, 40]],
    [[20, 1], 5, [5, 20]], // a NAG the menu does not offer stays, after the glyphs
    [[1], 99, [1]], // nor is one added
  ];
  for (const [before, nag, after] of steps) assert.deepEqual(toggleGlyph(before, nag), after, `${before} + ${nag}`);
  const nags = [1, 14];
  toggleGlyph(nags, 2);
  assert.deepEqual(nags, [1, 14], 'the list given is not changed');
  // The keys 1 to 6 are the six move glyphs, in NAG order.
  assert.deepEqual(GLYPHS.filter((g) => g.key).map((g) => [g.key, g.nag, g.symbol]),
    [['1', 1, '!'], ['2', 2, '?'], ['3', 3, '!!'], ['4', 4, '??'], ['5', 5, '!?'], ['6', 6, '?!']]);
  assert.equal(new Set(GLYPHS.map((g) => g.nag)).size, GLYPHS.length);
});

test('arrows and circles: PGN codes read and written back, bad codes left out', () => {
  const cal = 'Gc2c4,Re5e7,Yh1a8,Bb1c3';
  const csl = 'Rd4,Gf6,Ya1,Bh8';
  assert.equal(formatArrows(parseArrows(cal)), cal);
  assert.equal(formatCircles(parseCircles(csl)), csl);
  assert.deepEqual(parseArrows('Gc2c4'), [{colour: 'G', from: 'c2', to: 'c4'}]);
  assert.deepEqual(parseCircles(['Rd4']), [{colour: 'R', square: 'd4'}], 'the parser\'s lists taken as they are');
  // A bad colour, square or shape, an arrow to its own square, lowercase: left out; spaces as commas.
  assert.equal(formatArrows(parseArrows('Xe2e4, Ge2e9 ge2e4,Ge2e2,Ge2,Ge2e4x  Ra1h8')), 'Ra1h8');
  assert.equal(formatCircles(parseCircles('Gd4e5,Ri9,Od4,,Gd4 ')), 'Gd4');
  assert.deepEqual(parseArrows(undefined), []);
  assert.deepEqual(parseCircles(''), []);
  // On a node's commands: the other commands kept, empty lists not written.
  const shapes = shapesOf({clk: '0:01:00', cal, csl});
  assert.deepEqual(withShapes({eval: '0.3', clk: '0:01:00', csl: 'Gd4'}, shapes), {eval: '0.3', clk: '0:01:00', cal, csl});
  assert.deepEqual(withShapes({clk: '0:01:00', cal, csl}, {arrows: [], circles: []}), {clk: '0:01:00'});
  // As a person types them, with the words that are neither named.
  const typed = readShapes('Bc1f4  Ra2 Zz9 Ge4e4');
  assert.equal(shapesText(typed), 'Bc1f4 Ra2');
  assert.deepEqual(typed.bad, ['Zz9', 'Ge4e4']);
});

test('the colour of a right-click by its modifier keys, as on lichess', () => {
  const table = [
    [{}, 'G'],
    [{shiftKey: true}, 'R'],
    [{ctrlKey: true}, 'R'],
    [{altKey: true}, 'B'],
    [{metaKey: true}, 'B'],
    [{altGraph: true}, 'B'],
    [{shiftKey: true, altKey: true}, 'Y'],
    [{ctrlKey: true, metaKey: true}, 'Y'],
  ];
  for (const [keys, colour] of table) assert.equal(colourOf(keys), colour, JSON.stringify(keys));
});

test('a shape drawn again in its colour is taken away, in another colour recoloured, else added', () => {
  let shapes = {arrows: [], circles: []};
  const steps = [
    [{colour: 'G', from: 'e2', to: 'e4'}, 'Ge2e4'],
    [{colour: 'R', from: 'd4', to: 'd4'}, 'Ge2e4 Rd4'], // released on its own square: a circle
    [{colour: 'G', from: 'e4', to: 'e2'}, 'Ge2e4 Ge4e2 Rd4'], // the other way is another arrow
    [{colour: 'B', from: 'e2', to: 'e4'}, 'Ge4e2 Be2e4 Rd4'], // recoloured
    [{colour: 'B', from: 'e2', to: 'e4'}, 'Ge4e2 Rd4'], // taken away
    [{colour: 'R', square: 'd4'}, 'Ge4e2'],
  ];
  for (const [shape, want] of steps) {
    const before = JSON.stringify(shapes);
    const next = toggleShape(shapes, shape);
    assert.equal(JSON.stringify(shapes), before, 'the shapes given are not changed');
    shapes = next;
    assert.equal(shapesText(shapes), want, JSON.stringify(shape));
  }
});
