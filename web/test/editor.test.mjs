// SPDX-License-Identifier: GPL-3.0-or-later
// The board editor in Chromium, used as a person does: pieces dragged from
// its rows onto its board, about it and off it, a right dropped as its rook
// leaves, the side to move set, the position analysed on the page; then an
// illegal position named and refused, a piece put by the keyboard, axe-core
// with the editor open, and Cancel leaving the game as it was.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {join} from 'node:path';
import {Chess} from 'chess.js';
import AxeBuilder from '@axe-core/playwright';
import {useBrowser, boardShows, centre, engineReady, open, servers, shots} from './browser.mjs';

useBrowser();

const editorFen = (page) => page.inputValue('#editor-fen');
const problem = (page) => page.textContent('#editor-problem');
const square = (name) => `#editor-board rect[data-square="${name}"]`;

// A mouse drag from one point to another, in steps as a hand moves.
async function drag(page, from, to) {
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move((from.x + to.x) / 2, (from.y + to.y) / 2, {steps: 4});
  await page.mouse.move(to.x, to.y, {steps: 4});
  await page.mouse.up();
}

async function dropFromRow(page, piece, to, fen) {
  await drag(page, await centre(page, `#editor button[aria-label="${piece}"]`), await centre(page, square(to)));
  await page.waitForFunction((want) => document.getElementById('editor-fen').value === want, fen);
}

test('the board editor: pieces dragged on and off, a legal position analysed, an illegal one refused', async () => {
  const {context, page, errors} = await open(servers.isolated.url);
  try {
    await engineReady(page);
    await page.click('#open-editor');
    await page.locator(square('e1')).waitFor();
    assert.equal(await editorFen(page), new Chess().fen(), 'the editor starts from the position shown');
    await page.click('#editor-clear');
    assert.equal(await editorFen(page), '8/8/8/8/8/8/8/8 w - - 0 1');
    assert.equal(await problem(page), 'Illegal position: There is no white king');
    assert.ok(await page.isDisabled('#editor-analyse'));

    await dropFromRow(page, 'White king', 'e1', '8/8/8/8/8/8/8/4K3 w - - 0 1');
    await dropFromRow(page, 'Black king', 'e8', '4k3/8/8/8/8/8/8/4K3 w - - 0 1');
    await dropFromRow(page, 'White rook', 'a1', '4k3/8/8/8/8/8/8/R3K3 w - - 0 1');
    assert.equal(await problem(page), '');
    // Castling long is offered with the king and rook at home, and dropped
    // when the rook moves on the board.
    const long = page.getByLabel('White O-O-O');
    assert.ok(await long.isEnabled() && await page.getByLabel('White O-O', {exact: true}).isDisabled());
    await long.check();
    assert.equal(await editorFen(page), '4k3/8/8/8/8/8/8/R3K3 w Q - 0 1');
    await drag(page, await centre(page, square('a1')), await centre(page, square('d1')));
    await page.waitForFunction(() => document.getElementById('editor-fen').value === '4k3/8/8/8/8/8/8/3RK3 w - - 0 1');
    assert.ok(await long.isDisabled() && !(await long.isChecked()));
    await page.selectOption('#editor-turn', 'b');
    const made = '4k3/8/8/8/8/8/8/3RK3 b - - 0 1';
    assert.equal(await editorFen(page), made);

    await page.click('#editor-analyse');
    assert.equal(await page.locator('#editor').isVisible(), false, 'the editor closes');
    await page.waitForFunction((want) => document.getElementById('fen').value === want, made);
    await boardShows(page, new Chess(made));
    await page.waitForFunction(() => document.getElementById('engine-status').textContent === 'Analysing…' &&
      /^\d+$/.test(document.getElementById('info-depth').textContent), null, {timeout: 15000});
    assert.equal(await page.textContent('#game-status'), 'Analysis: Black to move');

    // Again by its key: a pawn on the last rank, then a king dragged off the board.
    await page.keyboard.press('b');
    await page.locator('#editor').waitFor();
    assert.equal(await editorFen(page), made);
    await dropFromRow(page, 'White pawn', 'a8', 'P3k3/8/8/8/8/8/8/3RK3 b - - 0 1');
    assert.equal(await problem(page), 'Illegal position: A pawn cannot stand on the first or last rank (a8)');
    assert.ok(await page.isDisabled('#editor-analyse') && await page.isDisabled('#editor-play'));
    await drag(page, await centre(page, square('a8')), await centre(page, '#editor .editor-help'));
    await page.waitForFunction((want) => document.getElementById('editor-fen').value === want, made);
    await drag(page, await centre(page, square('e8')), await centre(page, '#editor .editor-help'));
    await page.waitForFunction(() => document.getElementById('editor-fen').value === '8/8/8/8/8/8/8/3RK3 b - - 0 1');
    assert.equal(await problem(page), 'Illegal position: There is no black king');
    assert.ok(await page.isDisabled('#editor-analyse'));
    await new AxeBuilder({page}).withTags(['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa']).analyze().then((result) => {
      assert.deepEqual(result.violations.flatMap((v) => v.nodes.map((n) => `${v.id}: ${n.target.join(' ')}`)), [], 'axe with the editor open');
    });
    await page.screenshot({path: join(shots, 'editor.png')});
    // By the keyboard: the black king chosen, then its square typed.
    await page.locator('#editor button[aria-label="Black king"]').focus();
    await page.keyboard.press('Enter');
    assert.equal(await page.getAttribute('#editor button[aria-label="Black king"]', 'aria-pressed'), 'true');
    await page.fill('#editor-square', 'e8');
    await page.keyboard.press('Enter');
    await page.waitForFunction((want) => document.getElementById('editor-fen').value === want, made);
    assert.equal(await problem(page), '');
    assert.ok(await page.isEnabled('#editor-analyse'));
    // A FEN typed with four fields; then Cancel: the game on the page is as it was.
    await page.fill('#editor-fen', '4k3/8/4Q3/8/8/8/8/4K3 w - -');
    await page.waitForFunction(() => document.getElementById('editor-problem').textContent ===
      'Illegal position: Black is in check with White to move');
    await page.click('#editor-cancel');
    assert.equal(await page.inputValue('#fen'), made);
    await boardShows(page, new Chess(made));
    // Played from there: the person has the side to move, the board turned to it.
    await page.click('#open-editor');
    await page.click('#editor-play');
    await page.waitForFunction(() => document.getElementById('game-status').textContent === 'Your move');
    assert.equal(await page.inputValue('#colour'), 'b');
    assert.equal(await page.inputValue('#fen'), made);
    assert.equal(await page.textContent('#engine-status'), 'Engine ready', 'the analysis stopped');
    await page.waitForFunction(() => {
      const y = (name) => document.querySelector(`#board rect[data-square="${name}"]`)?.getBoundingClientRect().y;
      return y('a1') < y('a8');
    });
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
