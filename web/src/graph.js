// SPDX-License-Identifier: GPL-3.0-or-later
// The evaluation graph of a game: White's winning chances after each move,
// the marked moves coloured by their mark, the current move shown, and a
// click or a key selects a move. Plain SVG; graphModel() and graphSvg() need
// no DOM, EvalGraph puts them on the page.
//
//   const graph = new EvalGraph(container, {onSelect: (ply) => ...});
//   graph.update({values, marks, current, labels, evals, startColour, source});
//
// All arrays run by ply: index 0 is the starting position, index i the i-th
// move and the position after it (as a review's report gives them).
//   values   White's winning chances (-1..1), or null while unknown
//   marks    the move's mark: a kind ('inaccuracy', 'mistake', 'blunder'),
//            a judgement object with a kind, or null
//   current  the ply shown on the board
//   labels   optional, what to call each move ('23… Nxe4'); labels[0] the start
//   evals    optional, White's-view scores, read out with each move
//   startColour  the side that played the first move ('w' by default)
//   source   optional, where the evaluations come from when they are not the
//            page's own ("Evaluations from the game's PGN"), said first
//
// On the page the plot is a slider over the moves for keyboards and screen
// readers (Left/Right step, Home/End go to the ends, each announced with its
// evaluation and mark); a caption under it sums the game up in words.

import {scoreText} from './winning.js';

export const MARK_COLOURS = {inaccuracy: '#1b65a6', mistake: '#a35200', blunder: '#c4161c'};
const MARK_RADII = {inaccuracy: 4, mistake: 5, blunder: 6};
const NAMES = {inaccuracy: ['inaccuracy', 'inaccuracies'], mistake: ['mistake', 'mistakes'], blunder: ['blunder', 'blunders']};
const WIDTH = 600;
const HEIGHT = 120;
const PAD = 6;

const known = (value) => value !== null && value !== undefined;
const kindOf = (mark) => (typeof mark === 'string' ? mark : mark?.kind) || null;

function defaultLabel(ply, startColour) {
  if (ply === 0) return 'Start';
  const half = ply - 1 + (startColour === 'b' ? 1 : 0); // half-moves since White's first
  const number = Math.floor(half / 2) + 1;
  return half % 2 === 0 ? `${number}.` : `${number}…`;
}

// What the graph shows, as numbers and words.
export function graphModel({values = [], marks = [], current = 0, labels, evals, startColour = 'w'} = {}) {
  const moves = Math.max(0, values.length - 1);
  const x = (ply) => PAD + ((WIDTH - 2 * PAD) * ply) / Math.max(1, moves);
  const mid = HEIGHT / 2;
  const y = (value) => mid - value * (mid - PAD);
  const label = (ply) => labels?.[ply] || defaultLabel(ply, startColour);
  const round = (n) => Math.round(n * 100) / 100;

  const points = [];
  for (let ply = 1; ply <= moves; ply++) {
    if (!known(values[ply])) continue;
    const kind = kindOf(marks[ply]);
    points.push({ply, x: round(x(ply)), y: round(y(values[ply])), kind, colour: kind ? MARK_COLOURS[kind] : null});
  }

  // The curve from the start, broken where a value is not known yet, and the
  // area between it and the even line.
  let line = '';
  let area = '';
  for (let ply = 0; ply <= moves; ply++) {
    if (!known(values[ply])) continue;
    const joined = ply > 0 && known(values[ply - 1]);
    const here = `${round(x(ply))} ${round(y(values[ply]))}`;
    line += `${joined ? 'L' : 'M'}${here} `;
    if (!joined) area += `M${round(x(ply))} ${mid} `;
    area += `L${here} `;
    const endsHere = ply === moves || !known(values[ply + 1]);
    if (endsHere) area += `L${round(x(ply))} ${mid} Z `;
  }

  const valueText = (ply) => {
    const parts = [label(ply)];
    if (evals?.[ply]) parts.push(scoreText(evals[ply]));
    else if (!known(values[ply])) parts.push('not analysed');
    else parts.push(`White's chances ${Math.round(50 + 50 * values[ply])}%`);
    const kind = kindOf(marks[ply]);
    if (kind) parts.push(kind);
    return parts.join(', ');
  };

  const clamped = Math.max(0, Math.min(moves, current));
  return {
    width: WIDTH,
    height: HEIGHT,
    moves,
    points,
    line: line.trim(),
    area: area.trim(),
    current: {ply: clamped, x: round(x(clamped))},
    midline: mid,
    valueText,
    summary: summarise(values, marks, moves, label, startColour),
  };
}

function summarise(values, marks, moves, label, startColour) {
  if (moves === 0) return 'Evaluation graph: no moves yet.';
  const analysed = values.slice(1).filter(known).length;
  const sentences = [`Evaluation graph of ${moves} ${moves === 1 ? 'move' : 'moves'}, White's winning chances after each.`];
  if (analysed === 0) return `${sentences[0]} Not analysed yet.`;
  if (analysed < moves) sentences.push(`${analysed} of ${moves} analysed so far.`);

  const counts = {w: {inaccuracy: 0, mistake: 0, blunder: 0}, b: {inaccuracy: 0, mistake: 0, blunder: 0}};
  for (let ply = 1; ply <= moves; ply++) {
    const kind = kindOf(marks[ply]);
    const mover = (ply % 2 === 1) === (startColour === 'w') ? 'w' : 'b';
    if (kind) counts[mover][kind]++;
  }
  const tally = (c) => Object.keys(NAMES).map((k) => `${c[k]} ${NAMES[k][c[k] === 1 ? 0 : 1]}`).join(', ');
  sentences.push(`White: ${tally(counts.w)}. Black: ${tally(counts.b)}.`);

  const percent = (v) => `${Math.round(50 + 50 * v)}%`;
  const swings = [];
  for (let ply = 1; ply <= moves; ply++) {
    if (known(values[ply]) && known(values[ply - 1])) swings.push({ply, change: values[ply] - values[ply - 1]});
  }
  const largest = swings.filter((s) => Math.abs(s.change) >= 0.1).sort((a, b) => Math.abs(b.change) - Math.abs(a.change)).slice(0, 3);
  if (largest.length) {
    const words = largest.map(({ply, change}) =>
      `${label(ply)} towards ${change > 0 ? 'White' : 'Black'}, White's chances ${percent(values[ply - 1])} to ${percent(values[ply])}`);
    sentences.push(`Largest swings: ${words.join('; ')}.`);
  } else {
    sentences.push('No large swings.');
  }
  let last = moves;
  while (!known(values[last])) last--;
  sentences.push(`After ${label(last)} White's chances are ${percent(values[last])}.`);
  return sentences.join(' ');
}

const escape = (text) => String(text).replace(/[&<>"]/g, (c) => ({'&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;'})[c]);

// The picture as SVG text. It is hidden from screen readers: the slider and
// the caption around it say what it shows.
export function graphSvg(model) {
  const {width, height, midline} = model;
  const parts = [
    `<svg class="eval-graph-svg" viewBox="0 0 ${width} ${height}" xmlns="http://www.w3.org/2000/svg" aria-hidden="true" focusable="false">`,
    `<rect class="eval-graph-background" x="0" y="0" width="${width}" height="${height}"/>`,
    `<line class="eval-graph-midline" x1="0" y1="${midline}" x2="${width}" y2="${midline}"/>`,
  ];
  if (model.area) parts.push(`<path class="eval-graph-area" d="${model.area}"/>`);
  if (model.line) parts.push(`<path class="eval-graph-line" d="${model.line}"/>`);
  parts.push(`<line class="eval-graph-current" x1="${model.current.x}" y1="0" x2="${model.current.x}" y2="${height}"/>`);
  for (const point of model.points) {
    const kind = point.kind ? ` eval-graph-${point.kind}` : '';
    const current = point.ply === model.current.ply ? ' eval-graph-point-current' : '';
    const radius = point.kind ? MARK_RADII[point.kind] : 2.5;
    const fill = point.colour ? ` style="fill: ${point.colour}"` : '';
    parts.push(`<circle class="eval-graph-point${kind}${current}" data-ply="${point.ply}" cx="${point.x}" cy="${point.y}" r="${radius}"${fill}/>`);
  }
  parts.push('</svg>');
  return parts.join('');
}

// The ply nearest a horizontal position in the picture's own units.
export function plyAt(model, x) {
  const step = (model.width - 2 * PAD) / Math.max(1, model.moves);
  return Math.max(0, Math.min(model.moves, Math.round((x - PAD) / step)));
}

let graphs = 0;

export class EvalGraph {
  constructor(container, {onSelect = () => {}, name = 'Evaluation graph'} = {}) {
    this.onSelect = onSelect;
    const id = `eval-graph-${++graphs}`;
    this.figure = document.createElement('figure');
    this.figure.className = 'eval-graph';
    this.plot = document.createElement('div');
    this.plot.className = 'eval-graph-plot';
    this.plot.tabIndex = 0;
    this.plot.setAttribute('role', 'slider');
    this.plot.setAttribute('aria-label', name);
    this.plot.setAttribute('aria-describedby', `${id}-summary`);
    this.plot.setAttribute('aria-valuemin', '0');
    this.caption = document.createElement('figcaption');
    this.caption.id = `${id}-summary`;
    this.caption.className = 'eval-graph-summary';
    this.figure.append(this.plot, this.caption);
    container.append(this.figure);
    this.model = graphModel();
    this.plot.addEventListener('click', (event) => this.click(event));
    this.plot.addEventListener('keydown', (event) => this.key(event));
    this.update({});
  }

  update(options) {
    this.model = graphModel(options);
    const {model} = this;
    this.plot.innerHTML = graphSvg(model);
    this.plot.setAttribute('aria-valuemax', String(model.moves));
    this.plot.setAttribute('aria-valuenow', String(model.current.ply));
    this.plot.setAttribute('aria-valuetext', model.valueText(model.current.ply));
    this.caption.textContent = options.source ? `${options.source}. ${model.summary}` : model.summary;
    this.figure.classList.toggle('eval-graph-imported', Boolean(options.source));
  }

  click(event) {
    const svg = this.plot.querySelector('svg');
    if (!svg || this.model.moves === 0) return;
    const matrix = svg.getScreenCTM();
    if (!matrix) return;
    const point = new DOMPoint(event.clientX, event.clientY).matrixTransform(matrix.inverse());
    this.onSelect(plyAt(this.model, point.x));
  }

  key(event) {
    const {ply} = this.model.current;
    const target = {ArrowLeft: ply - 1, ArrowDown: ply - 1, ArrowRight: ply + 1, ArrowUp: ply + 1, Home: 0, End: this.model.moves}[event.key];
    if (target === undefined || event.altKey || event.ctrlKey || event.metaKey) return;
    // The page's own keys step through the game too: this step is the graph's.
    event.preventDefault();
    event.stopPropagation();
    if (target >= 0 && target <= this.model.moves && target !== ply) this.onSelect(target);
  }
}
