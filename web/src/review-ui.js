// SPDX-License-Identifier: GPL-3.0-or-later
// The game review on the page: its controls, progress, figures and graph,
// and the evaluation bar. The review searches the main line's positions one
// by one through the page's engine while the person walks the game; its
// marks and evaluations go into the tree, so the move list, the board and
// the PGN written out show them.
import {Chess} from 'chess.js';
import {Review, nextMistake} from './review.js';
import {JUDGEMENTS, infoScore, scoreText, toWhite} from './winning.js';
import {evalComment} from './annotate.js';
import {EvalBar} from './eval-bar.js';
import {EvalGraph} from './graph.js';

const $ = (id) => document.getElementById(id);
const REVIEW_NAGS = new Set(Object.values(JUDGEMENTS).map((j) => j.nag));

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
    <button id="review-start" type="button">Review the game</button>
    <button id="review-cancel" type="button" disabled>Cancel</button>
    <button id="review-next" type="button" disabled>Next mistake</button>
  </div>
  <progress id="review-progress" max="1" value="0" aria-label="Review progress"></progress>
  <p id="review-status"></p>
  <table id="review-figures" hidden>
    <caption class="visually-hidden">Marks and accuracy by side</caption>
    <thead><tr><th scope="col">Side</th><th scope="col">Inaccuracies ?!</th><th scope="col">Mistakes ?</th>
      <th scope="col">Blunders ??</th><th scope="col">Accuracy</th></tr></thead>
    <tbody></tbody>
  </table>
  <div id="review-graph" hidden></div>`;

export class ReviewPanel {
  // app: {state, select(node), refresh(), stopEngine(), announce(text)}
  constructor(app) {
    this.app = app;
    this.review = null; // created with the engine
    this.nodes = []; // the reviewed line: the start, then each move
    this.report = null;
    this.positions = [];
    $('review-panel').innerHTML = PANEL;
    this.bar = new EvalBar($('eval-bar'));
    this.graph = new EvalGraph($('review-graph'), {onSelect: (ply) => this.nodes[ply] && app.select(this.nodes[ply])});
    $('review-start').addEventListener('click', () => this.start());
    $('review-cancel').addEventListener('click', () => this.cancel());
    $('review-next').addEventListener('click', () => this.nextMistake());
  }

  get running() {
    return Boolean(this.review?.busy);
  }

  // One search of a position for the review, through the page's engine.
  analyse(position, limit, signal) {
    const {engine} = this.app.state;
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
  }

  async start() {
    const {state} = this.app;
    if (!state.engineReady || this.running) return;
    await this.app.stopEngine();
    state.mode = 'analyse';
    this.takeLine();
    const limit = $('review-limit').value;
    $('review-status').textContent = `Reviewing ${this.nodes.length - 1} moves at ${limit.replace('movetime ', '')}${limit.startsWith('movetime') ? ' ms' : ''} a move…`;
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
    $('engine-status').textContent = 'Engine ready';
    this.app.refresh();
  }

  // The main line to review: its nodes and their positions.
  takeLine() {
    const {tree} = this.app.state;
    this.review ??= new Review((position, limit, signal) => this.analyse(position, limit, signal));
    this.nodes = [tree.root, ...tree.mainLine()];
    this.positions = this.nodes.map((node) => {
      const chess = new Chess(node.fen);
      const over = chess.isCheckmate() ? 'checkmate' : chess.isStalemate() || chess.isInsufficientMaterial() ? 'draw' : null;
      return {position: tree.positionCommand(node), turn: chess.turn(), terminal: over};
    });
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
    this.review.results = new Map(saved.results);
    const report = this.review.report(this.positions);
    if (!report.done) return;
    this.take(report);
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

  // A report's marks and evaluations into the tree's nodes and the figures.
  take(report) {
    this.report = report;
    this.nodes.forEach((node, ply) => {
      if (ply === 0) return;
      const mark = report.marks[ply];
      node.nags = node.nags.filter((nag) => !REVIEW_NAGS.has(nag));
      if (mark) node.nags.push(mark.nag);
      if (report.evals[ply]) node.evalText = evalComment(report.evals[ply]).replace(/^\[%eval (.*)\]$/, '$1');
    });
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

  scoreOf(node) {
    return scoreText(this.evalOf(node)) || null;
  }

  // The running analysis's score, on the bar.
  showLive(info, node) {
    const score = infoScore(info);
    if (score) this.bar.update(toWhite(score, node.fen.split(' ')[1]));
  }

  // The selected node: the bar shows its reviewed evaluation, the graph marks it.
  showNode(node) {
    if (!this.app.state.analysing) this.bar.update(this.evalOf(node));
    const ply = this.plyOf(node);
    if (!this.report) return;
    const labels = this.nodes.map((at, i) => (i === 0 ? 'Start' :
      `${at.parent.fen.split(' ')[5]}${at.move.color === 'w' ? '.' : '…'} ${at.move.san}`));
    this.graph.update({values: this.report.values, marks: this.report.marks, current: Math.max(0, ply), labels,
      evals: this.report.evals, startColour: this.positions[0]?.turn ?? 'w'});
  }

  nextMistake() {
    if (!this.report) return;
    const ply = nextMistake(this.report.marks, Math.max(0, this.plyOf(this.app.state.current)));
    if (ply !== null) this.app.select(this.nodes[ply]);
  }

  updateControls() {
    const {state} = this.app;
    $('review-start').disabled = !state.engineReady || this.running || state.tree.mainLine().length === 0;
    $('review-cancel').disabled = !this.running;
    $('review-next').disabled = !this.report || !this.report.marks.some(Boolean);
  }
}
