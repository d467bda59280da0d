// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard, as on lichess's analysis board: arrows and Home/End walk the
// game, and single letters do the rest. `?` opens the list of shortcuts,
// which is written from the same table, so the two cannot disagree.

// [keys as shown, the event keys, action name, what it does]; the action
// is given the key pressed.
export const SHORTCUTS = [
  ['← / k', ['ArrowLeft', 'k'], 'back', 'One move back'],
  ['→ / j', ['ArrowRight', 'j'], 'forward', 'One move forward'],
  ['↑ / Home / 0', ['ArrowUp', 'Home', '0'], 'start', 'Go to the start'],
  ['↓ / End / $', ['ArrowDown', 'End', '$'], 'end', 'Go to the end of the line'],
  ['Shift + ← / →', ['Shift+ArrowLeft', 'Shift+ArrowRight'], 'variation', 'Next variation at this move'],
  ['l', ['l'], 'analyse', 'Start or stop the analysis'],
  ['Space', [' '], 'bestMove', "Play the engine's best move"],
  ['a', ['a'], 'arrow', "Show or hide the engine's arrow"],
  ['e', ['e'], 'sayEval', 'Read out the evaluation'],
  ['n', ['n'], 'nextMistake', 'Next mistake (after a review)'],
  ['r', ['r'], 'review', 'Review the game'],
  ['f', ['f'], 'flip', 'Flip the board'],
  ['m', ['m'], 'typeMove', 'Type a move'],
  ['Delete', ['Delete'], 'delete', 'Delete the selected move and what follows'],
  ['p', ['p'], 'promote', 'Promote the selected variation'],
  ['b', ['b'], 'editor', 'Open the board editor'],
  ['c', ['c'], 'comment', 'Comment on the selected move'],
  ['1 … 6', ['1', '2', '3', '4', '5', '6'], 'glyph', 'Glyph on the selected move: ! ? !! ?? !? ?! (again: off)'],
  ['Menu / Shift + F10', ['ContextMenu', 'Shift+F10'], 'glyphMenu', 'Menu of the selected move: all glyphs'],
  ['x', ['x'], 'clearShapes', 'Clear the arrows and circles on the move'],
  ['?', ['?'], 'help', 'Show these shortcuts'],
];

function keyName(event) {
  if (event.shiftKey && (event.key.startsWith('Arrow') || event.key === 'F10')) return `Shift+${event.key}`;
  return event.key;
}

// Fills the shortcuts dialog and sends key presses to `actions[name]()`.
export function bindKeys(actions, dialog) {
  const table = dialog.querySelector('tbody');
  for (const [shown, , , what] of SHORTCUTS) {
    const row = document.createElement('tr');
    const key = document.createElement('th');
    key.scope = 'row';
    key.append(Object.assign(document.createElement('kbd'), {textContent: shown}));
    row.append(key, Object.assign(document.createElement('td'), {textContent: what}));
    table.append(row);
  }
  actions.help = () => (dialog.open ? dialog.close() : dialog.showModal());
  const byKey = new Map();
  for (const [, keys, name] of SHORTCUTS) for (const key of keys) byKey.set(key, name);
  document.addEventListener('keydown', (event) => {
    if (event.ctrlKey || event.metaKey || event.altKey || event.defaultPrevented) return;
    const target = event.target;
    if (target.closest?.('input, textarea, select, [contenteditable="true"]')) return;
    // Space and Enter on a focused button press the button.
    if ((event.key === ' ' || event.key === 'Enter') && target.closest?.('button, a, summary')) return;
    if (dialog.open && event.key !== '?') return;
    const name = byKey.get(keyName(event));
    if (!name || !actions[name]) return;
    event.preventDefault();
    actions[name](event.key);
  });
}
