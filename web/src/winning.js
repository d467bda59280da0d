// SPDX-License-Identifier: GPL-3.0-or-later
// Scores, winning chances, move marks and accuracy, on the scales lichess
// publishes, so that a review here reads like one there.
//
// A score is {cp: n} or {mate: n}. The engine's scores are from the side to
// move's view; toWhite(score, turn) turns one into White's view, the view
// everything else here takes. In White's view {mate: 3} is White mating in
// three, {mate: -3} Black mating; a position already mated is
// {mate: 0, winner: 'w' | 'b'}.
//
//   winningChances(score)      -1..1 (1: White wins), cp clamped to ±1000
//   winPercent(score)          0..100, as the accuracy figures count it
//   judgeMove(before, after, mover)  null or one of JUDGEMENTS
//   accuracy(evals, startColour)     {white, black}, 0..100 or null
//   scoreText(score)           '+0.35', '−1.20', 'Mate in 3 for White'

export const CP_CEILING = 1000;
const MULTIPLIER = -0.00368208;

export const JUDGEMENTS = {
  inaccuracy: Object.freeze({kind: 'inaccuracy', symbol: '?!', nag: 6, name: 'Inaccuracy'}),
  mistake: Object.freeze({kind: 'mistake', symbol: '?', nag: 2, name: 'Mistake'}),
  blunder: Object.freeze({kind: 'blunder', symbol: '??', nag: 4, name: 'Blunder'}),
};

// A drop in the mover's winning chances of at least this much earns the mark.
const THRESHOLDS = [
  [0.3, JUDGEMENTS.blunder],
  [0.2, JUDGEMENTS.mistake],
  [0.1, JUDGEMENTS.inaccuracy],
];

const other = (colour) => (colour === 'w' ? 'b' : 'w');

// An engine info line's score ({cp} or {mate}, the side to move's view), or
// null when the line has none.
export const infoScore = (info) =>
  info.mate !== undefined ? {mate: info.mate} : info.cp !== undefined ? {cp: info.cp} : null;

export function toWhite(score, turn) {
  if (!score) return null;
  const sign = turn === 'w' ? 1 : -1;
  if (score.mate !== undefined) {
    // mate 0: the side to move has been mated
    if (score.mate === 0) return {mate: 0, winner: other(turn)};
    return {mate: sign * score.mate};
  }
  return {cp: sign * score.cp};
}

// +1 when the score is a mate for White, -1 for Black, null when no mate.
// A bare {mate: 0} is the side to move mated, as the engine reports it.
function mateSign(score) {
  if (score.mate === undefined) return null;
  if (score.mate === 0) return score.winner === 'w' ? 1 : -1;
  return score.mate > 0 ? 1 : -1;
}

function clampCp(cp) {
  return Math.max(-CP_CEILING, Math.min(CP_CEILING, cp));
}

// Centipawns with mates at the ceiling, as the accuracy figures count them.
function cappedCp(score) {
  const mate = mateSign(score);
  return mate === null ? clampCp(score.cp) : mate * CP_CEILING;
}

function chancesOfCp(cp) {
  return 2 / (1 + Math.exp(MULTIPLIER * cp)) - 1;
}

// White's winning chances as the evaluation bar and the graph show them. A
// mate sits beyond every centipawn score, nearer the end the nearer the mate
// (mate in n counts as (21 - min(n, 10)) pawns, not clamped), and a mate on
// the board at the end itself.
export function winningChances(score) {
  const mate = mateSign(score);
  if (mate === null) return chancesOfCp(clampCp(score.cp));
  if (score.mate === 0) return mate;
  return chancesOfCp(mate * (21 - Math.min(10, Math.abs(score.mate))) * 100);
}

// White's win percentage as the accuracy figures count it: mates at the
// centipawn ceiling.
export function winPercent(score) {
  return 50 + 50 * chancesOfCp(cappedCp(score));
}

// The mark a move earns: `before` and `after` are the positions' scores in
// White's view, `mover` the colour that played the move. Between two
// centipawn scores the mark follows the drop in the mover's winning chances;
// where a mate appears or goes away it follows the centipawns on the other
// side of it: walking into a forced mate from -10.00 or worse is only an
// inaccuracy, from -7.00 or worse a mistake, otherwise a blunder; letting a
// forced mate go is an inaccuracy if +10.00 or more remains, a mistake above
// +7.00, otherwise a blunder. A slower mate is not marked.
export function judgeMove(before, after, mover) {
  if (!before || !after) return null;
  const sign = mover === 'w' ? 1 : -1;
  const mateBefore = mateSign(before);
  const mateAfter = mateSign(after);
  if (mateBefore === null && mateAfter === null) {
    const drop = sign * (chancesOfCp(clampCp(before.cp)) - chancesOfCp(clampCp(after.cp)));
    const row = THRESHOLDS.find(([threshold]) => drop >= threshold);
    return row ? row[1] : null;
  }
  const matedBefore = mateBefore === null ? null : sign * mateBefore;
  const matedAfter = mateAfter === null ? null : sign * mateAfter;
  if (matedBefore === null && matedAfter < 0) {
    const cp = sign * before.cp;
    if (cp < -999) return JUDGEMENTS.inaccuracy;
    if (cp < -700) return JUDGEMENTS.mistake;
    return JUDGEMENTS.blunder;
  }
  if (matedBefore > 0 && matedAfter === null) {
    const cp = sign * after.cp;
    if (cp > 999) return JUDGEMENTS.inaccuracy;
    if (cp > 700) return JUDGEMENTS.mistake;
    return JUDGEMENTS.blunder;
  }
  if (matedBefore > 0 && matedAfter < 0) return JUDGEMENTS.blunder;
  return null;
}

// One move's accuracy from the mover's win percentages before and after it:
// a curve fitted by lichess to 100 at no loss and 0 from a loss of 80 points
// on, plus one point for the engine's own uncertainty.
export function moveAccuracy(winBefore, winAfter) {
  if (winAfter >= winBefore) return 100;
  const raw = 103.1668100711649 * Math.exp(-0.04354415386753951 * (winBefore - winAfter)) - 3.166924740191411;
  return Math.max(0, Math.min(100, raw + 1));
}

function standardDeviation(values) {
  const mean = values.reduce((sum, x) => sum + x, 0) / values.length;
  return Math.sqrt(values.reduce((sum, x) => sum + (x - mean) ** 2, 0) / values.length);
}

// Each side's accuracy over a game: `evals` holds the White's-view scores of
// every position from the start to the end (one more than the moves), and
// `startColour` the side that played the first move. Each move's accuracy is
// weighted by how unsettled the game was around it (the standard deviation
// of the win percentages in a window of positions, the window a tenth of
// the game, 2 to 8 positions); a side's figure is the mean of the weighted
// mean and the harmonic mean of its moves' accuracies. null for a side that
// made no move, or for both while any position is not scored yet.
export function accuracy(evals, startColour = 'w') {
  const none = {white: null, black: null};
  if (evals.length < 2 || evals.some((score) => !score)) return none;
  const wins = evals.map(winPercent);
  const moves = wins.length - 1;
  const size = Math.max(2, Math.min(8, Math.floor(moves / 10)));
  // The first moves share the first full window, so every move has one.
  const windows = [];
  for (let i = 0; i < Math.min(size, wins.length) - 2; i++) windows.push(wins.slice(0, size));
  for (let i = 0; i + size <= wins.length; i++) windows.push(wins.slice(i, i + size));
  if (wins.length < size) windows.push(wins);
  const sides = {w: [], b: []};
  for (let i = 0; i < moves; i++) {
    const colour = i % 2 === 0 ? startColour : other(startColour);
    const [before, after] = colour === 'w' ? [wins[i], wins[i + 1]] : [100 - wins[i], 100 - wins[i + 1]];
    const weight = Math.max(0.5, Math.min(12, standardDeviation(windows[i])));
    sides[colour].push({value: moveAccuracy(before, after), weight});
  }
  const figure = (list) => {
    if (list.length === 0) return null;
    const weighted = list.reduce((sum, m) => sum + m.value * m.weight, 0) / list.reduce((sum, m) => sum + m.weight, 0);
    const harmonic = list.length / list.reduce((sum, m) => sum + 1 / Math.max(1, m.value), 0);
    return (weighted + harmonic) / 2;
  };
  return {white: figure(sides.w), black: figure(sides.b)};
}

// A score in White's view as a person reads it.
export function scoreText(score) {
  if (!score) return '';
  const mate = mateSign(score);
  if (mate !== null) {
    const side = mate > 0 ? 'White' : 'Black';
    return score.mate === 0 ? `${side} has mated` : `Mate in ${Math.abs(score.mate)} for ${side}`;
  }
  const pawns = score.cp / 100;
  return (pawns > 0 ? '+' : pawns < 0 ? '−' : '') + Math.abs(pawns).toFixed(2);
}
