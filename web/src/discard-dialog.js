// SPDX-License-Identifier: GPL-3.0-or-later
// Asks before the game on the page is given up where the browser keeps
// nothing: a modal dialog with "Discard" and "Cancel" (Cancel has the focus;
// Escape cancels). Resolves true when the person chooses to discard.
//
//   if (!(await askDiscard('Start a new game?'))) return;
//   askDiscard(title, why)   why: the sentence saying why the game would be lost

let dialog = null;

function build() {
  dialog = document.createElement('dialog');
  dialog.id = 'discard-dialog';
  dialog.setAttribute('aria-labelledby', 'discard-title');
  dialog.setAttribute('aria-describedby', 'discard-text');
  dialog.innerHTML = `
    <h2 id="discard-title"></h2>
    <p id="discard-text"></p>
    <form method="dialog" class="buttons">
      <button id="discard-yes" value="discard">Discard</button>
      <button id="discard-no" value="cancel" autofocus>Cancel</button>
    </form>`;
  document.body.append(dialog);
}

const NOTHING_KEPT = 'This browser keeps nothing for this page, so the game on the board will be lost.';

export function askDiscard(title, why = NOTHING_KEPT) {
  if (!dialog) build();
  dialog.querySelector('#discard-title').textContent = title;
  dialog.querySelector('#discard-text').textContent = `${why} Download its PGN first to keep it.`;
  dialog.returnValue = '';
  return new Promise((resolve) => {
    dialog.addEventListener('close', () => resolve(dialog.returnValue === 'discard'), {once: true});
    dialog.showModal();
  });
}
