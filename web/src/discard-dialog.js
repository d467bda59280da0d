// SPDX-License-Identifier: GPL-3.0-or-later
// Asks before the game on the page is given up where the browser keeps
// nothing: a modal dialog with "Discard" and "Cancel" (Cancel has the focus;
// Escape cancels). Resolves true when the person chooses to discard.
//
//   if (!(await askDiscard('Start a new game?'))) return;

let dialog = null;

function build() {
  dialog = document.createElement('dialog');
  dialog.id = 'discard-dialog';
  dialog.setAttribute('aria-labelledby', 'discard-title');
  dialog.setAttribute('aria-describedby', 'discard-text');
  dialog.innerHTML = `
    <h2 id="discard-title"></h2>
    <p id="discard-text">This browser keeps nothing for this page, so the game on the board will be lost.
      Download its PGN first to keep it.</p>
    <form method="dialog" class="buttons">
      <button id="discard-yes" value="discard">Discard</button>
      <button id="discard-no" value="cancel" autofocus>Cancel</button>
    </form>`;
  document.body.append(dialog);
}

export function askDiscard(title) {
  if (!dialog) build();
  dialog.querySelector('#discard-title').textContent = title;
  dialog.returnValue = '';
  return new Promise((resolve) => {
    dialog.addEventListener('close', () => resolve(dialog.returnValue === 'discard'), {once: true});
    dialog.showModal();
  });
}
