// SPDX-License-Identifier: GPL-3.0-or-later
// The buttons that walk a game: first, previous, next and last under the
// board, and on a phone the bar at the bottom of the screen (previous, next,
// the analysis, and a menu that takes the person to the other controls).

// Where each step goes from `node` in `tree`: a node, or null where there is
// nowhere to go (the button is then disabled, and the key does nothing).
export function stepTargets(tree, node) {
  const end = tree.lineEnd(node);
  return {
    start: node.parent ? tree.root : null,
    back: node.parent ?? null,
    forward: node.children[0] ?? null,
    end: end === node ? null : end,
  };
}

const STEP_BUTTONS = [
  ['step-first', 'start'], ['step-back', 'back'], ['step-forward', 'forward'], ['step-last', 'end'],
  ['bar-back', 'back'], ['bar-forward', 'forward'],
];

export class StudyControls {
  // act(name): does the key action `name` (start, back, forward, end,
  // analyse); `menu` the element the menu button brings into view and focuses.
  constructor(act, menu) {
    this.$ = (id) => document.getElementById(id);
    for (const [id, name] of STEP_BUTTONS) this.$(id).addEventListener('click', () => act(name));
    this.$('bar-analyse').addEventListener('click', () => act('analyse'));
    this.$('bar-menu').addEventListener('click', () => {
      menu.scrollIntoView({block: 'start'});
      menu.focus({preventScroll: true});
    });
  }

  // The buttons as the position and the engine allow: `targets` from
  // stepTargets; `analysing` the analysis on; `canAnalyse` it can start.
  update(targets, {analysing, canAnalyse}) {
    for (const [id, name] of STEP_BUTTONS) this.$(id).disabled = !targets[name];
    const analyse = this.$('bar-analyse');
    analyse.setAttribute('aria-pressed', String(analysing));
    analyse.disabled = !analysing && !canAnalyse;
  }
}
