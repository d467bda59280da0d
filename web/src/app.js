// SPDX-License-Identifier: GPL-3.0-or-later
// The page: a game against the engine, or an analysis board, on one game
// tree. The selected node is what the board, the FEN box, the status line
// and the engine follow; the engine only ever sees legal positions.
import {Chess, validateFen} from 'chess.js';
import {DEFAULT_POSITION, isNullMove} from './tree.js';
import {gameEnd, newTree, side} from './game.js';
import {explainIsolation} from './isolation-notice.js';
import {exportPgn, importPgn} from './pgn.js';
import {BoardView} from './board-view.js';
import {MoveList} from './move-list.js';
import {InfoPanel} from './info-panel.js';
import {bindKeys} from './keys.js';
import {bindPgnPanel, copy} from './pgn-panel.js';
import {Engine} from './engine.js';
import {ReviewPanel} from './review-ui.js';
import {openStore} from './store.js';
import {Keeper} from './keeper.js';
import {Library} from './library.js';
import {recordOf} from './library-records.js';
import {chess960Rights, normaliseFen, playReading} from './lenient.js';
import {BoardEditor} from './editor.js';
import {FactsPanel} from './facts-panel.js';
import {askDiscard} from './discard-dialog.js';
import {StudyControls, stepTargets} from './study-controls.js';
import {Notes} from './notes.js';
import {shapesOf, toggleShape} from './annotations.js';

const $ = (id) => document.getElementById(id);

const state = {
  tree: newTree(DEFAULT_POSITION, true, 'w'),
  current: null,
  mode: 'play', // 'play': the engine answers the person; 'analyse': the person moves both sides
  userColour: 'w',
  engine: null,
  engineReady: false,
  analysing: false, // the analysis is on: it follows the selected move until stopped
  thinking: false, // the engine is choosing its move in a game
  generation: 0, // a search whose generation is stale has been given up
  showArrow: true,
  best: null, // {nodeId, uci}: the running analysis's best move
  endAnnounced: null, // the node whose game end was last announced
};
state.current = state.tree.root;

const announce = (text) => {
  $('announce').textContent = '';
  setTimeout(() => ($('announce').textContent = text), 50);
};
const setEngineStatus = (text) => ($('engine-status').textContent = text);

const board = new BoardView($('board'), {
  canMove: () => canMove(),
  legalMoves: (square) => new Chess(state.current.fen).moves({square, verbose: true}),
  onMove: (move) => playMove(move),
  onDraw: (shape) => notes.setShapes(state.current, toggleShape(shapesOf(state.current.commands), shape)),
});
const moveList = new MoveList($('moves'), (id) => select(state.tree.byId(id)),
  (id, event) => notes.openMenu(state.tree.byId(id), event.button === 2 ? {x: event.clientX, y: event.clientY}
    : {anchor: $('moves').querySelector('.current')}));
// The person's notes: a change is kept and shown in the list and the PGN,
// without drawing the board again or restarting the engine.
const notes = new Notes($('notes'), {
  changed: () => noted(),
  shapes: (node) => node === state.current && board.setShapes(shapesOf(node.commands)),
  back: () => $('moves').focus(),
});
const info = new InfoPanel((line) => playLine(line));
const facts = new FactsPanel();
const studyControls = new StudyControls((name) => keyActions[name](), $('tools'));

// ---- what the browser keeps ----

// The database, or null where the browser keeps nothing (a private window,
// storage turned off): then one notice, and the page works as it did.
async function openStorage() {
  try {
    return await Promise.race([openStore(),
      new Promise((resolve, reject) => setTimeout(() => reject(new Error('no answer')), 3000))]);
  } catch {
    return null;
  }
}
const storageNotice = (text) => {
  if (!$('storage-error').hidden) return;
  $('storage-error').textContent = text;
  $('storage-error').hidden = false;
};
const store = await openStorage();
if (!store) {
  storageNotice('This browser keeps nothing for this page (a private window, or storage turned off): ' +
    'games are not saved and the library is off. Everything else works; download a game to keep it.');
}
const keeper = new Keeper(store, {
  onForked: () => {
    const text = 'This game was changed in another tab: this tab\'s version is now a game of its own in the library.';
    $('library-status').textContent = text;
    announce(text);
  },
  onError: () => storageNotice('The browser refused to save the game (its storage may be full): ' +
    'changes from now on are not kept. Download the game to keep it.'),
  onSaved: (id) => library.saved(id),
});
const library = new Library(store, {
  open: (id) => openGame(id),
  current: () => keeper.id,
  flush: () => keeper.flush(),
  forget: () => keeper.use(null),
});

// The game as the library keeps it: its record for the list, and its PGN,
// the move shown and the review's results.
function snapshot() {
  const {tree} = state;
  const line = [tree.root, ...tree.mainLine()];
  const named = openingOf(line);
  return {
    record: recordOf(Object.fromEntries(tree.headers),
      {eco: named?.eco, opening: named?.name, plies: line.length - 1, reviewed: review.complete}),
    text: {
      pgn: exportPgn(tree),
      view: {path: tree.path(state.current).map((at) => at.parent.children.indexOf(at)), mode: state.mode,
        colour: state.userColour, own: Boolean(tree.ownHeaders), orientation: board.orientation()},
      review: review.saved(),
    },
  };
}

// The opening named at the end of a line of nodes from the start; none for
// a game set up from another position.
function openingOf(line) {
  return state.tree.startFen === DEFAULT_POSITION ? library.openingOf(line.map((node) => node.fen)) : null;
}

function showOpening() {
  const named = openingOf([state.tree.root, ...state.tree.path(state.current)]);
  $('opening').textContent = named ? `${named.eco} ${named.name}` : '';
}
library.tableReady.then(showOpening);

const review = new ReviewPanel({
  state,
  select: (node) => select(node),
  refresh: () => refresh(false),
  stopEngine: () => stopAnalysis(),
  announce,
});

// ---- the engine ----

// Ends whatever the engine searches and forgets its answer; the analysis
// stays on or off as it was.
async function stopEngine() {
  state.generation++;
  state.thinking = false;
  if (state.engine && state.engineReady) {
    await state.engine.stop();
    setEngineStatus('Engine ready');
  }
  updateControls();
}

async function engineMove() {
  const from = state.current;
  if (!state.engineReady || state.thinking || review.running || state.mode !== 'play' || gameEnd(state.tree, from) || from.children.length ||
    new Chess(from.fen).turn() === state.userColour) return;
  const mine = ++state.generation;
  state.thinking = true;
  updateControls();
  setEngineStatus('The engine is thinking…');
  const best = await state.engine.search(state.tree.positionCommand(from), 'go ' + $('strength').value, (line) => {
    if (mine === state.generation) info.show(line, from.fen);
  });
  if (mine !== state.generation || best === null) return;
  state.thinking = false;
  setEngineStatus('Engine ready');
  let child;
  try {
    child = state.tree.play(from, best);
  } catch {
    setEngineStatus(`The engine answered a move the rules do not allow: ${best}`);
    updateControls();
    return;
  }
  if (state.current === from) state.current = child;
  announce(`Brix played ${child.move.san}.`);
  await refresh(true);
}

async function stopAnalysis() {
  state.analysing = false;
  await stopEngine();
}

// Analyses the selected position until stopped. Whatever the engine still
// searches is stopped first; the adapter starts this search only after that
// one's bestmove, and a later call replaces this one if it has not started.
async function startAnalysis() {
  state.mode = 'analyse';
  state.analysing = true;
  if (!state.engineReady || gameEnd(state.tree, state.current)) {
    if (state.engineReady) await stopEngine();
    updateControls();
    return;
  }
  const mine = ++state.generation;
  const node = state.current;
  state.thinking = false;
  state.best = null;
  updateControls();
  info.clear();
  setEngineStatus('Analysing…');
  state.engine.stop();
  const done = await state.engine.search(state.tree.positionCommand(node), 'go infinite', (line) => {
    if (mine !== state.generation) return;
    info.show(line, node.fen);
    review.showLive(line, node);
    if (line.pv?.length && node === state.current) {
      state.best = {nodeId: node.id, uci: line.pv[0]};
      board.setArrow(state.showArrow ? line.pv[0] : null);
    }
  });
  if (mine === state.generation && done !== null) {
    state.analysing = false;
    setEngineStatus('Engine ready');
    updateControls();
  }
}

// ---- the game ----

function canMove() {
  const node = state.current;
  if (gameEnd(state.tree, node)) return false;
  if (state.mode === 'analyse') return true;
  return state.engineReady && !state.thinking && !node.children.length && new Chess(node.fen).turn() === state.userColour;
}

function updateControls() {
  const node = state.current;
  const end = gameEnd(state.tree, node);
  $('stop').disabled = !state.analysing;
  $('analyse').disabled = !state.engineReady || state.analysing || Boolean(end);
  $('take-back').disabled = state.tree.mainLine().length === 0 || state.mode !== 'play';
  $('delete-move').disabled = !node.parent;
  $('promote-move').disabled = state.tree.isMainLine(node);
  $('play-from-here').disabled = Boolean(end);
  studyControls.update(stepTargets(state.tree, node), {analysing: state.analysing, canAnalyse: !$('analyse').disabled});
  const turn = new Chess(node.fen).turn();
  let status;
  if (end) status = end.text;
  else if (state.mode === 'analyse') status = `Analysis: ${side(turn)} to move`;
  else if (!state.engineReady) status = '';
  else if (node.children.length) status = `Looking back: ${side(turn)} to move`;
  else if (turn === state.userColour) status = new Chess(node.fen).inCheck() ? 'Your move: you are in check' : 'Your move';
  else status = 'The engine is to move';
  $('game-status').textContent = status;
  review.updateControls();
}

let drawn = null; // the node last handed to the board

function noted() {
  $('pgn').value = exportPgn(state.tree);
  moveList.render(state.tree, state.current, review.marks());
  keeper.changed(snapshot);
}

async function refresh(animated) {
  const node = state.current;
  const end = gameEnd(state.tree, node);
  // The page's own games get their result from the end of the main line;
  // an imported game's headers are its own and stay as they were.
  if (state.tree.ownHeaders) {
    const last = gameEnd(state.tree, state.tree.lineEnd(state.tree.root));
    state.tree.setHeader('Result', last ? last.result : '*');
  }
  if (end && node.id !== state.endAnnounced) {
    state.endAnnounced = node.id;
    announce(end.text);
  }
  $('fen').value = node.fen;
  $('fen-error').textContent = '';
  $('pgn').value = exportPgn(state.tree);
  showOpening();
  moveList.render(state.tree, node, review.marks());
  facts.show(state.tree, node, board.orientation());
  notes.show(node);
  updateControls();
  review.showNode(node);
  // A game that has moves, or is in the library, is kept.
  if (state.tree.root.children.length || keeper.id !== null) keeper.changed(snapshot);
  // One step may be animated; a jump is drawn at once.
  const step = animated && drawn && (node.parent === drawn || drawn.parent === node);
  drawn = node;
  await board.show(node.fen, {move: node.move?.null ? null : node.move, mark: review.markOf(node), animated: step,
    shapes: shapesOf(node.commands)});
  if (state.current !== node) return; // a later position is on its way
  if (state.showArrow) board.setArrow(state.best?.nodeId === node.id ? state.best.uci : review.bestMoveOf(node));
  if (end) return;
  if (state.mode === 'play') engineMove();
  else if (state.analysing) startAnalysis();
}

async function select(node) {
  if (!node || node === state.current) return;
  state.current = node;
  state.best = null;
  if (!state.analysing) info.clear();
  await refresh(true);
}

async function playMove(move) {
  let child;
  try {
    child = state.tree.play(state.current, move);
  } catch {
    await board.redraw();
    return false;
  }
  await select(child);
  return true;
}

// The engine's line from the selected position, up to a move of it. Moves
// for both sides are an analysis, not a game against the engine.
async function playLine(line) {
  state.mode = 'analyse';
  let at = state.current;
  for (const uci of line) at = state.tree.play(at, uci);
  await select(at);
}

// ---- the controls ----

// The game on the page may give way to another: it is kept where the
// browser keeps games; where it keeps nothing (or refuses to save), a game
// with moves is given up only if the person says so.
async function mayLeaveGame(title) {
  if (keeper.keeps || !state.tree.root.children.length) return true;
  return askDiscard(title, keeper.store ? 'The browser refused to save this game, so it will be lost.' : undefined);
}

// A game against the engine from `fen`, the person playing the colour chosen.
async function newGame(fen = DEFAULT_POSITION, title = 'Start a new game?', colour = $('colour').value) {
  if (!(await mayLeaveGame(title))) return;
  await review.cancel();
  await stopAnalysis();
  state.mode = 'play';
  state.userColour = $('colour').value = colour;
  await keeper.flush(); // the game before, as it was
  keeper.use(null);
  state.tree = newTree(fen, true, state.userColour);
  state.current = state.tree.root;
  review.reset();
  info.clear();
  await board.setOrientation(state.userColour);
  review.bar.setOrientation(state.userColour);
  await refresh(false);
}

async function takeBack() {
  await stopEngine();
  let end = state.tree.lineEnd(state.tree.root);
  if (end.parent) end = state.tree.delete(end);
  if (state.mode === 'play' && end.parent && new Chess(end.fen).turn() !== state.userColour) end = state.tree.delete(end);
  state.current = end;
  review.reset();
  await refresh(true);
}

// A game on the board; `id` and `rev` its place in the library (null: a new
// game, kept from its first change), `node` the move to show.
async function loadTree(tree, mode, id = null, rev = 0, node = tree.root) {
  await review.cancel();
  await stopEngine();
  await keeper.flush();
  keeper.use(id, rev);
  state.tree = tree;
  state.current = node;
  state.mode = mode;
  review.reset();
  info.clear();
  await refresh(false);
}

async function setFen() {
  const fen = normaliseFen($('fen').value);
  const check = validateFen(fen);
  if (!check.ok || chess960Rights(fen)) {
    $('fen-error').textContent = `Not a position: ${check.ok ? 'its castling rights are Chess960\'s (a king or ' +
      'rook off its usual square): only standard chess can be played here' : check.error}`;
    return;
  }
  if (!(await mayLeaveGame('Set up this position in place of the game?'))) return;
  return loadTree(newTree(fen, state.mode === 'play', state.userColour), state.mode);
}

function typedMove(event) {
  event.preventDefault();
  const text = $('move-input').value.trim();
  if (!text) return;
  if (!canMove()) {
    $('move-error').textContent = 'No move can be played here now';
    return;
  }
  // A pass is for studying a position, not a move against the engine.
  if (state.mode === 'play' && isNullMove(text)) {
    $('move-error').textContent = 'A null move cannot be played against the engine';
    return;
  }
  let played;
  try {
    played = playReading(text, (san) => state.tree.play(state.current, san)); // playMove finds it again
  } catch {
    $('move-error').textContent = `${text} is not a legal move here`;
    return;
  }
  $('move-error').textContent = '';
  $('move-input').value = '';
  playMove(played.move.san);
}

async function deleteMove() {
  if (!state.current.parent) return;
  await stopEngine();
  state.current = state.tree.delete(state.current);
  await refresh(true);
}

async function promote() {
  state.tree.promote(state.current);
  await refresh(false);
}

function sayEval() {
  const score = info.score ?? review.scoreOf(state.current);
  announce(score ? `Evaluation ${score.replace('−', 'minus ')}${info.text() ? `; the engine's line: ${info.text()}` : ''}` : 'No evaluation yet: start the analysis or a review');
}

const stepTo = (name) => () => select(stepTargets(state.tree, state.current)[name]);
const step = {
  back: stepTo('back'),
  forward: stepTo('forward'),
  start: stepTo('start'),
  end: stepTo('end'),
  variation: () => {
    const siblings = state.current.parent?.children || [];
    if (siblings.length > 1) select(siblings[(siblings.indexOf(state.current) + 1) % siblings.length]);
  },
};

$('new-game').addEventListener('click', () => newGame());
// A game against the engine from the position shown, the person playing
// the side to move; the game it comes from stays as it is.
$('play-from-here').addEventListener('click', () => {
  const fen = state.current.fen;
  if (gameEnd(state.tree, state.current)) return;
  newGame(fen, 'Play from here in a new game?', new Chess(fen).turn());
});
$('take-back').addEventListener('click', takeBack);
const flip = async () => {
  await board.flip();
  review.bar.setOrientation(board.orientation());
  facts.show(state.tree, state.current, board.orientation());
};
$('flip').addEventListener('click', flip);
$('analyse').addEventListener('click', startAnalysis);
$('stop').addEventListener('click', stopAnalysis);
$('say-eval').addEventListener('click', sayEval);
$('set-fen').addEventListener('click', setFen);
$('fen').addEventListener('keydown', (event) => {
  if (event.key === 'Enter') setFen();
});
$('copy-fen').addEventListener('click', (event) => copy(state.current.fen, event.currentTarget));
$('move-form').addEventListener('submit', typedMove);
$('move-input').addEventListener('input', () => ($('move-error').textContent = ''));
$('delete-move').addEventListener('click', deleteMove);
$('promote-move').addEventListener('click', promote);
$('show-help').addEventListener('click', () => keyActions.help());
// The board editor hands back a legal position: analysed, the board the way
// up it was there; or played against the engine from the side to move.
const fromEditor = {
  analyse: async (fen, colour) => {
    if (!(await mayLeaveGame('Analyse this position in a new game?'))) return;
    if (colour !== board.orientation()) await flip();
    await loadTree(newTree(fen, false, state.userColour), 'analyse');
    if (!state.analysing) await startAnalysis();
  },
  play: (fen) => newGame(fen, 'Play from this position in a new game?', new Chess(fen).turn()),
};
const editor = new BoardEditor($('editor'), {onAnalyse: fromEditor.analyse, onPlay: fromEditor.play});
const openEditor = () => editor.open(state.current.fen, board.orientation());
$('open-editor').addEventListener('click', openEditor);
// A game read in opens with the board in view (the import box is far below it).
const imported = async (tree, id) => {
  await loadTree(tree, 'analyse', id, 1);
  $('board').scrollIntoView?.({block: 'nearest'});
};
bindPgnPanel({onTree: imported, mayOpen: () => mayLeaveGame('Open the game read in place of this one?'), pgnText: () => $('pgn').value,
  library});

// A kept game back on the board, at the move it showed, with its review.
async function restoreGame({id, game, text}) {
  const start = performance.now();
  let tree;
  try {
    tree = importPgn(text.pgn);
  } catch {
    return false;
  }
  const view = text.view || {};
  tree.ownHeaders = Boolean(view.own);
  if (view.colour === 'w' || view.colour === 'b') state.userColour = $('colour').value = view.colour;
  let node = tree.root;
  for (const index of view.path || []) node = node.children[index] ?? node;
  if (view.orientation && view.orientation !== board.orientation()) await flip();
  await loadTree(tree, view.mode === 'play' ? 'play' : 'analyse', id, game.rev, node);
  review.load(text.review);
  await refresh(false);
  performance.measure('brix-restore', {start}); // for the tests' figures
  return true;
}

async function openGame(id) {
  await keeper.flush();
  const [game, text] = await Promise.all([store.game(id), store.text(id)]);
  if (!game || !text || !(await restoreGame({id, game, text}))) {
    $('library-status').textContent = `That game could not be opened${game?.problem ? `: ${game.problem}` : ''}.`;
    return;
  }
  library.render();
  $('board').scrollIntoView?.({block: 'nearest'});
}

const keyActions = {
  ...step,
  analyse: () => (state.analysing ? stopAnalysis() : startAnalysis()),
  bestMove: () => {
    const uci = state.best?.nodeId === state.current.id ? state.best.uci : review.bestMoveOf(state.current);
    if (uci && canMove()) playMove(uci);
  },
  arrow: () => {
    state.showArrow = !state.showArrow;
    board.setArrow(state.showArrow && state.best?.nodeId === state.current.id ? state.best.uci : null);
  },
  sayEval,
  nextMistake: () => review.nextMistake(),
  review: () => review.start(),
  flip,
  typeMove: () => $('move-input').focus(),
  delete: deleteMove,
  promote,
  editor: openEditor,
  comment: () => notes.focusComment(),
  glyph: (key) => notes.toggle(state.current, Number(key)),
  glyphMenu: () => notes.openMenu(state.current, {anchor: $('moves').querySelector('.current')}),
  clearShapes: () => notes.clearShapes(),
};
bindKeys(keyActions, $('shortcuts'));

// ---- start-up ----

async function start() {
  const kept = await keeper.restore().catch(() => null);
  if (kept && !(await restoreGame(kept))) keeper.use(null);
  await library.load().catch(() => {});
  await refresh(false);
  const isolation = await window.brixIsolation;
  const engine = new Engine();
  try {
    await engine.ready;
  } catch (error) {
    engine.terminate();
    state.mode = 'analyse';
    setEngineStatus('The engine could not start');
    if (!window.crossOriginIsolated) explainIsolation(isolation.reason, error.message);
    else setEngineStatus(`The engine could not start: ${error.message}`);
    updateControls();
    return;
  }
  state.engine = engine;
  state.engineReady = true;
  setEngineStatus('Engine ready');
  await refresh(false);
}

start();
