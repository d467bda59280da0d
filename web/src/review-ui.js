// SPDX-License-Identifier: GPL-3.0-or-later
// The game review on the page: its controls, progress, figures and graph,
// and the evaluation bar. The review searches the main line's positions on
// a pool of engines of its own (pool.js), so the page's engine stays free to
// analyse the position shown while the person walks the game; its marks,
// evaluations and best lines go into the tree (annotate.js), so the move
// list, the board and the PGN written out show them.
import {Chess} from 'chess.js';
import {Review, nextMistake} from './review.js';
import {Pool, autoWorkers} from './pool.js';
import {Engine} from './engine.js';
import {JUDGEMENTS, infoScore, scoreText, toWhite, winningChances} from './winning.js';
import {annotate, reviewLine} from './annotate.js';
import {EvalBar} from './eval-bar.js';
import {EvalGraph} from './graph.js';
import {evalScore, pgnEvals} from './game-facts.js';

// Evaluations an imported game brings with it ([%eval], as lichess exports
// them) are shown until a review of the page's own replaces them, and are
// said to be the game's.
export const PGN_SOURCE = 'Evaluations from the game\'s PGN';
const PGN_STATUS = `${PGN_SOURCE}: review the game for the page's own.`;
// A move's mark as the game's PGN gives it, by its glyph (?!, ?, ??).
const pgnMark = (node) => Object.values(JUDGEMENTS).find((judgement) => node.nags?.includes(judgement.nag)) ?? null;

const $ = (id) => document.getElementById(id);

const PANEL = `
  <div class="buttons">
    <label>Each move <select id="review-limit">
      <option value="depth 4">depth 4</option>
      <option value="depth 5" selected>depth 5</option>
      <option value="depth 6">depth 6</option>
      <option value="depth 8">depth 8</option>
      <option value="depth 10">depth 10</option>
      <option value="movetime 200">0.2 s</option>
      <option value="movetime 1000">1 s</option>
    </select></label>
    <label>Engines <select id="review-workers">
      <option value="auto" selected>auto</option>
      <option value="1">1</option>
      <option value="2">2</option>
      <option value="4">4</option>
      <option value="8">8</option>
    </select></label>
    <button id="review-start" type="button">Review the game</button>
    <button id="review-cancel" type="button" disabled>Cancel</button>
    <button id="review-next" type="button" disabled>Next mistake</button>
  </div>
  <progress id="review-progress" max="1" value="0" aria-label="Review progress"></progress>
  <p id="review-status"></p>
  <table id="review-figures" hidden>
    <caption class="visually-hidden">Marks and accuracy by side</caption>
    <thead><tr><th scope="col">Side</th>${[['?!', 'Inaccuracies'], ['?', 'Mistakes'], ['??', 'Blunders']].map(([glyph, name]) =>
      `<th scope="col" title="${name}"><span aria-hidden="true">${glyph}</span><span class="visually-hidden">${name}</span></th>`).join('')}
      <th scope="col">Accuracy</th></tr></thead>
    <tbody></tbody>
  </table>
  <div id="review-graph" hidden></div>`;

export class ReviewPanel {
  // app: {state, select(node), refresh(), stopEngine(), announce(text)}
  constructor(app) {
    this.app = app;
    this.review = null; // created with the pool
    this.pool = null; // the review's engines, kept from one review to the next
    this.nodes = []; // the reviewed line: the start, then each move
    this.report = null;
    this.positions = [];
    $('review-panel').innerHTML = PANEL;
    this.bar = new EvalBar($('eval-bar'));
    this.pgnNodes = []; // the main line whose PGN evaluations the graph shows, before a review
    this.graph = new EvalGraph($('review-graph'), {onSelect: (ply) => {
      const node = (this.report ? this.nodes : this.pgnNodes)[ply];
      if (node) app.select(node);
    }});
    $('review-start').addEventListener('click', () => this.start());
    $('review-cancel').addEventListener('click', () => this.cancel());
    $('review-next').addEventListener('click', () => this.nextMistake());
  }

  get running() {
    return Boolean(this.review?.busy);
  }

  // The number of engines the review runs: the person's choice, or as many
  // as the cores and the memory allow (pool.js).
  workerCount() {
    const chosen = $('review-workers').value;
    if (chosen !== 'auto') return Number(chosen);
    return autoWorkers({cores: navigator.hardwareConcurrency, memoryGB: navigator.deviceMemory});
  }

  // The pool of `count` engines, started once and kept while the count stays.
  async poolOf(count) {
    if (this.pool?.size === count) return this.pool;
    this.pool?.close();
    this.pool = null;
    const engines = Array.from({length: count}, () => pageEngine());
    try {
      await Promise.all(engines.map((engine) => engine.ready()));
    } catch (error) {
      engines.forEach((engine) => engine.close());
      throw error;
    }
    this.pool = new Pool(engines);
    // What an earlier review (or the game as it was kept) found stays found.
    const found = this.review?.results;
    this.review = new Review(this.pool.analyse, {concurrency: count});
    if (found) this.review.results = found;
    return this.pool;
  }

  async start() {
    const {state} = this.app;
    if (!state.engineReady || this.running || this.starting) return;
    if (state.mode === 'play') await this.app.stopEngine();
    state.mode = 'analyse';
    const count = this.workerCount();
    this.starting = true;
    $('review-status').textContent = `Starting ${count} ${count === 1 ? 'engine' : 'engines'} for the review…`;
    this.app.refresh();
    try {
      await this.poolOf(count);
    } catch (error) {
      $('review-status').textContent = `The review's engines could not start: ${error.message}`;
      return;
    } finally {
      this.starting = false;
      this.app.refresh();
    }
    this.takeLine();
    const limit = $('review-limit').value;
    $('review-status').textContent = `Reviewing ${this.nodes.length - 1} moves at ${limit.replace('movetime ', '')}` +
      `${limit.startsWith('movetime') ? ' ms' : ''} a move on ${count} ${count === 1 ? 'engine' : 'engines'}…`;
    const started = performance.now();
    const run = this.review.run(this.positions, {
      limit,
      onProgress: ({done, total}) => {
        $('review-progress').max = total;
        $('review-progress').value = done;
        this.take(this.review.report(this.positions));
        this.app.refresh();
      },
    });
    this.app.refresh();
    let report;
    try {
      report = await run;
    } catch (error) {
      $('review-status').textContent = `The review stopped: ${error.message}`;
      this.app.refresh();
      return;
    }
    this.take(report);
    const seconds = (performance.now() - started) / 1000;
    if (report.complete) {
      const text = `Review finished in ${seconds.toFixed(1)} s. ${this.summary(report)}`;
      $('review-status').textContent = text;
      this.app.announce(text);
    } else {
      $('review-status').textContent = `Review cancelled after ${report.done} of ${report.total} positions.`;
    }
    this.app.refresh();
  }

  // The main line to review: its nodes and their positions.
  takeLine() {
    ({nodes: this.nodes, positions: this.positions} = reviewLine(this.app.state.tree));
  }

  // What the review has found, to keep with the game: {limit, results}, or null.
  saved() {
    if (!this.review?.results.size) return null;
    const {tree} = this.app.state;
    const line = [tree.root, ...tree.mainLine()].map((node) => tree.positionCommand(node));
    const results = line.filter((position) => this.review.results.has(position))
      .map((position) => [position, this.review.results.get(position)]);
    return results.length ? {limit: $('review-limit').value, results} : null;
  }

  // The results kept with a game, back: its figures and marks as far as they
  // go, and a review started again searches only the rest.
  load(saved) {
    if (!saved?.results?.length) return;
    if ([...$('review-limit').options].some((option) => option.value === saved.limit)) $('review-limit').value = saved.limit;
    this.takeLine();
    // No engine yet: the pool starts with the next review, which takes these.
    this.review ??= new Review(null);
    this.review.results = new Map(saved.results);
    const report = this.review.report(this.positions);
    if (!report.done) return;
    this.take(report, false);
    $('review-status').textContent = report.complete ? `Review kept with the game. ${this.summary(report)}`
      : `Review kept with the game: ${report.done} of ${report.total} positions; review the game to go on.`;
  }

  get complete() {
    return Boolean(this.report?.complete);
  }

  async cancel() {
    if (!this.running) return;
    this.review.cancel();
    while (this.running) await new Promise((resolve) => setTimeout(resolve, 20));
  }

  reset() {
    this.report = null;
    this.nodes = [];
    $('review-figures').hidden = true;
    $('review-graph').hidden = true;
    $('review-status').textContent = '';
    $('review-progress').value = 0;
    this.graph.update({});
    this.bar.update(null);
  }

  summary(report) {
    const n = (count, one, many) => `${count} ${count === 1 ? one : many}`;
    const part = (name, counts, acc) =>
      `${name}: ${n(counts.inaccuracy, 'inaccuracy', 'inaccuracies')}, ${n(counts.mistake, 'mistake', 'mistakes')}, ` +
      `${n(counts.blunder, 'blunder', 'blunders')}` +
      (acc === null ? '' : `, accuracy ${Math.round(acc)}%`);
    return `${part('White', report.counts.white, report.accuracy.white)}. ${part('Black', report.counts.black, report.accuracy.black)}.`;
  }

  // A report's marks, evaluations and best lines into the tree (`write`; a
  // kept game's tree already holds them, with whatever the person changed
  // since), and the figures.
  take(report, write = true) {
    this.report = report;
    const {state} = this.app;
    if (write) {
      annotate(state.tree, this.nodes, report);
      // A best line of an earlier review that this one replaced may have held
      // the move shown: show the move it came from.
      let shown = state.current;
      while (shown.parent && !state.tree.byId(shown.id)) shown = shown.parent;
      if (shown !== state.current) this.app.select(shown);
    }
    const rows = [['White', 'white'], ['Black', 'black']].map(([name, key]) => {
      const counts = report.counts[key];
      const acc = report.accuracy[key];
      return `<tr><th scope="row">${name}</th><td>${counts.inaccuracy}</td><td>${counts.mistake}</td>` +
        `<td>${counts.blunder}</td><td>${acc === null ? '–' : `${Math.round(acc)}%`}</td></tr>`;
    });
    $('review-figures').querySelector('tbody').innerHTML = rows.join('');
    $('review-figures').hidden = false;
    $('review-graph').hidden = false;
  }

  plyOf(node) {
    return this.nodes.indexOf(node);
  }

  // node id -> mark, for the move list.
  marks() {
    const marks = new Map();
    if (this.report) this.nodes.forEach((node, ply) => this.report.marks[ply] && marks.set(node.id, this.report.marks[ply]));
    return marks;
  }

  markOf(node) {
    const ply = this.plyOf(node);
    return ply > 0 && this.report ? this.report.marks[ply]?.kind ?? null : null;
  }

  bestMoveOf(node) {
    const ply = this.plyOf(node);
    return ply >= 0 && this.report ? this.report.best[ply]?.bestmove || null : null;
  }

  evalOf(node) {
    const ply = this.plyOf(node);
    return ply >= 0 && this.report ? this.report.evals[ply] : null;
  }

  // The evaluation of `node` in words: the review's, or before a review the
  // one the game's PGN gives, said to be the game's.
  scoreOf(node) {
    const imported = this.report ? null : evalScore(node.evalText);
    if (imported) return `${scoreText(imported)} (from the game's PGN)`;
    return scoreText(this.evalOf(node)) || null;
  }

  // The running analysis's score, on the bar.
  showLive(info, node) {
    const score = infoScore(info);
    if (!score) return;
    this.bar.setSource(null);
    this.bar.update(toWhite(score, node.fen.split(' ')[1]));
  }

  // The main line's evaluations from the game's PGN, while no review of the
  // page's own is there: {nodes, evals}, or null when it has none.
  pgnEvaluations() {
    if (this.report) return null;
    const {tree} = this.app.state;
    const nodes = [tree.root, ...tree.mainLine()];
    const evals = pgnEvals(nodes);
    return evals.some(Boolean) ? {nodes, evals} : null;
  }

  // The selected node: the bar shows its reviewed evaluation (or the one
  // its PGN gave it), the graph marks it.
  showNode(node) {
    const imported = this.pgnEvaluations();
    if (!this.app.state.analysing) {
      this.bar.setSource(imported ? 'from the game\'s PGN' : null);
      this.bar.update(imported ? evalScore(node.evalText) : this.evalOf(node));
    }
    if (imported) this.pgnNodes = imported.nodes;
    const status = $('review-status');
    if (imported && !this.running && !this.starting && !status.textContent) status.textContent = PGN_STATUS;
    else if (!imported && status.textContent === PGN_STATUS) status.textContent = '';
    $('review-graph').hidden = !this.report && !imported;
    const labelOf = (at, i) => (i === 0 ? 'Start' :
      `${at.parent.fen.split(' ')[5]}${at.move.color === 'w' ? '.' : '…'} ${at.move.san}`);
    if (imported) {
      const ply = imported.nodes.indexOf(node);
      this.graph.update({values: imported.evals.map((score) => (score ? winningChances(score) : null)),
        marks: imported.nodes.map(pgnMark),
        current: Math.max(0, ply), labels: imported.nodes.map(labelOf), evals: imported.evals,
        startColour: new Chess(imported.nodes[0].fen).turn(), source: PGN_SOURCE});
      return;
    }
    if (!this.report) return;
    const ply = this.plyOf(node);
    this.graph.update({values: this.report.values, marks: this.report.marks, current: Math.max(0, ply),
      labels: this.nodes.map(labelOf), evals: this.report.evals, startColour: this.positions[0]?.turn ?? 'w'});
  }

  nextMistake() {
    if (!this.report) return;
    const ply = nextMistake(this.report.marks, Math.max(0, this.plyOf(this.app.state.current)));
    if (ply !== null) this.app.select(this.nodes[ply]);
  }

  updateControls() {
    const {state} = this.app;
    $('review-start').disabled = !state.engineReady || this.running || this.starting || state.tree.mainLine().length === 0;
    $('review-cancel').disabled = !this.running;
    $('review-next').disabled = !this.report || !this.report.marks.some(Boolean);
  }
}

// One engine of the review's pool: a worker of its own, restarted when a
// search fails.
function pageEngine() {
  let engine = new Engine();
  return {
    ready: () => engine.ready,
    analyse(position, limit, signal) {
      let last = {};
      const onAbort = () => engine.stop();
      signal.addEventListener('abort', onAbort);
      return engine.search(position, `go ${limit}`, (info) => {
        if (infoScore(info)) last = info;
      }).then((bestmove) => {
        signal.removeEventListener('abort', onAbort);
        if (bestmove === null) throw new Error('the search was replaced');
        return {score: infoScore(last), pv: last.pv || [], bestmove, depth: last.depth};
      });
    },
    restart() {
      engine.terminate();
      engine = new Engine();
      return engine.ready;
    },
    close() {
      engine.terminate();
    },
  };
}
