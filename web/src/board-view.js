// SPDX-License-Identifier: GPL-3.0-or-later
// The board: cm-chessboard with its markers, arrows, promotion dialog and
// accessibility extensions. It shows a position with its last move, a king
// in check, a review mark and the engine's best move, and hands a person's
// moves to `onMove` once the widget has finished taking them in.
import {Chess} from 'chess.js';
import {Chessboard, COLOR, INPUT_EVENT_TYPE, BORDER_TYPE} from 'cm-chessboard/src/Chessboard.js';
import {Markers, MARKER_TYPE} from 'cm-chessboard/src/extensions/markers/Markers.js';
import {Arrows, ARROW_TYPE} from 'cm-chessboard/src/extensions/arrows/Arrows.js';
import {Accessibility} from 'cm-chessboard/src/extensions/accessibility/Accessibility.js';
import {PromotionDialog, PROMOTION_DIALOG_RESULT_TYPE} from 'cm-chessboard/src/extensions/promotion-dialog/PromotionDialog.js';
import {PositionAnimationsQueue, PositionsAnimation} from 'cm-chessboard/src/view/PositionAnimationsQueue.js';
import {COLOURS, colourOf} from './annotations.js';

const MARKS = {
  lastMove: {class: 'marker-last-move', slice: 'markerSquare'},
  check: {class: 'marker-check', slice: 'markerCircle'},
  inaccuracy: {class: 'marker-inaccuracy', slice: 'markerFrame'},
  mistake: {class: 'marker-mistake', slice: 'markerFrame'},
  blunder: {class: 'marker-blunder', slice: 'markerFrame'},
};

// cm-chessboard draws its position changes one after the other, each
// animation to its end, so steps taken quickly leave the board behind. This
// queue draws a change without animation in one go, and can cut a running
// animation short: its pieces then reach their squares at the next frame.
class Animations extends PositionAnimationsQueue {
  running = null;

  enqueuePositionChange(from, to, animated) {
    const changed = from.getFen() !== to.getFen();
    if (!animated || !changed) return this.enqueue(async () => changed && this.chessboard.view?.redrawPieces(to.squares));
    return this.enqueue(() => new Promise((resolve) => {
      const duration = this.chessboard.props.style.animationDuration;
      this.running = new PositionsAnimation(this.chessboard.view, from, to, duration, () => {
        this.running = null;
        this.chessboard.view?.redrawPieces(to.squares);
        resolve();
      });
    }));
  }

  finish() {
    if (this.running) this.running.duration = 0;
  }
}

const ANIMATION_MS = 200;

// A person's arrows and circles, one type a colour (see annotations.js);
// the engine's arrow is ARROW_TYPE.info, drawn and removed on its own.
const DRAWN = Object.fromEntries(Object.entries(COLOURS).map(([code, name]) => [code, {
  arrow: {class: `arrow-drawn arrow-drawn-${name}`},
  circle: {class: `marker-drawn marker-drawn-${name}`, slice: 'markerCircle'},
}]));

const squareAt = (target) => target?.closest?.('[data-square]')?.getAttribute('data-square') ?? null;

export class BoardView {
  // canMove(): may the person move now; legalMoves(square): chess.js verbose
  // moves from a square; onMove({from, to, promotion}): a move made;
  // onDraw({colour, from, to}): an arrow (to another square) or a circle
  // (`to` the same square) drawn with the right mouse button.
  constructor(element, {canMove, legalMoves, onMove, onDraw = () => {}}) {
    this.fen = null;
    this.shown = 0; // the number of the latest position asked for
    this.drawing = 0; // positions handed to the board and not drawn yet
    this.settled = true; // the pieces are those of this.fen: its marks may be drawn
    this.marks = [];
    this.arrow = null;
    this.shapes = {arrows: [], circles: []}; // the person's drawings on this.fen
    this.shapesDrawn = false;
    this.lastShow = -Infinity;
    this.board = new Chessboard(element, {
      position: 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1',
      assetsUrl: './lib/cm-chessboard/assets/',
      // The pieces are the page's own file (XBoard's pieces, under the GPL).
      style: {borderType: BORDER_TYPE.frame, pieces: {file: new URL('pieces.svg', document.baseURI).href},
        animationDuration: ANIMATION_MS},
      extensions: [
        {class: Markers, props: {autoMarkers: null}},
        {class: Arrows},
        {class: PromotionDialog},
        {class: Accessibility, props: {language: 'en', movePieceForm: false, boardAsTable: true, piecesAsList: true,
          brailleNotationInAlt: true, visuallyHidden: true}},
      ],
    });
    this.queue = this.board.positionAnimationsQueue = new Animations(this.board);
    // The board's picture gets a name; the pieces are read out by the
    // accessibility extension's table and list next to it.
    const svg = element.querySelector('svg');
    svg?.setAttribute('role', 'img');
    svg?.setAttribute('aria-label', 'Chessboard');
    this.listenForDrawing(element, onDraw);
    let pending = null; // the move validated, until the widget has finished with it
    this.board.enableMoveInput((event) => {
      switch (event.type) {
        case INPUT_EVENT_TYPE.moveInputStarted: {
          if (!canMove()) return false;
          const moves = legalMoves(event.squareFrom);
          if (!moves.length) return false;
          this.board.addLegalMovesMarkers(moves);
          return true;
        }
        case INPUT_EVENT_TYPE.validateMoveInput: {
          this.board.removeLegalMovesMarkers();
          const moves = legalMoves(event.squareFrom).filter((m) => m.to === event.squareTo);
          if (!moves.length) return false;
          if (moves[0].promotion) {
            this.board.showPromotionDialog(event.squareTo, moves[0].color === 'w' ? COLOR.white : COLOR.black, (result) => {
              if (result?.type === PROMOTION_DIALOG_RESULT_TYPE.pieceSelected) {
                onMove({from: event.squareFrom, to: event.squareTo, promotion: result.piece.charAt(1)});
              } else {
                this.redraw();
              }
            });
            return true;
          }
          pending = {from: event.squareFrom, to: event.squareTo};
          return true;
        }
        case INPUT_EVENT_TYPE.moveInputFinished: {
          const move = pending;
          pending = null;
          if (move && event.legalMove) onMove(move);
          return undefined;
        }
        case INPUT_EVENT_TYPE.moveInputCanceled:
          this.board.removeLegalMovesMarkers();
          return undefined;
        default:
          return undefined;
      }
    });
  }

  // Right-click drawing, as on lichess: pressed and released on one square
  // a circle, dragged to another an arrow; the colour from the modifier keys
  // held when pressed. The board's own menu is already turned off.
  listenForDrawing(element, onDraw) {
    let start = null;
    element.addEventListener('mousedown', (event) => {
      if (event.button !== 2) return;
      const from = squareAt(event.target);
      start = from && {from, colour: colourOf({shiftKey: event.shiftKey, ctrlKey: event.ctrlKey, altKey: event.altKey,
        metaKey: event.metaKey, altGraph: event.getModifierState?.('AltGraph')})};
    });
    // The arrow follows the pointer while the button is held.
    let preview = null;
    const unpreview = () => preview && this.board.removeArrows(preview);
    element.addEventListener('mousemove', (event) => {
      const to = start && squareAt(event.target);
      if (!to || to === preview?.to) return;
      unpreview();
      preview = {class: DRAWN[start.colour].arrow.class, to};
      if (to !== start.from) this.board.addArrow(preview, start.from, to);
    });
    document.addEventListener('mouseup', (event) => {
      if (event.button !== 2 || !start) return;
      unpreview();
      preview = null;
      const {from, colour} = start;
      start = null;
      const to = element.contains(event.target) ? squareAt(event.target) : null;
      if (to) onDraw({colour, from, to});
    });
  }

  // Shows `fen`; `move` ({from, to}) is the move that led there, `mark` a
  // review judgement ('inaccuracy', 'mistake', 'blunder') of that move.
  // `animated`: the pieces may move there (one step), unless this comes in a
  // quick run of steps (the board still drawing the one before, or done with
  // it a moment ago): a running animation then ends at once, and this
  // position is drawn without one. The marks and arrow come with the pieces.
  // Resolves with false when a later position has been asked for meanwhile.
  async show(fen, {move = null, mark = null, animated = true, shapes = null} = {}) {
    const mine = ++this.shown;
    this.fen = fen;
    this.shapes = shapes ?? {arrows: [], circles: []};
    this.marks = [];
    if (move) {
      this.marks.push([MARKS.lastMove, move.from], [MARKS.lastMove, move.to]);
      if (mark && MARKS[mark]) this.marks.push([MARKS[mark], move.to]);
    }
    const chess = new Chess(fen);
    if (chess.inCheck()) {
      const king = chess.board().flat().find((cell) => cell && cell.type === 'k' && cell.color === chess.turn());
      this.marks.push([MARKS.check, king.square]);
    }
    this.arrow = null;
    this.settled = false;
    this.board.removeMarkers();
    this.board.removeArrows();
    this.shapesDrawn = false;
    const now = performance.now();
    const busy = this.drawing > 0 || this.queue.running !== null || now - this.lastShow < ANIMATION_MS;
    this.lastShow = now;
    this.queue.finish();
    this.drawing++;
    try {
      await this.board.setPosition(fen, animated && !busy);
    } finally {
      this.drawing--;
    }
    if (mine !== this.shown) return false;
    this.settled = true;
    for (const [marker, square] of this.marks) this.board.addMarker(marker, square);
    this.drawShapes(true);
    this.drawArrow();
    return true;
  }

  // The person's arrows and circles ({arrows, circles}, see annotations.js)
  // on the position shown, drawn once its pieces are.
  setShapes(shapes) {
    this.shapes = shapes;
    if (this.settled) this.drawShapes();
  }

  // `cleared`: the board has none of them drawn (show() took all marks off).
  drawShapes(cleared = false) {
    if (!cleared && this.shapesDrawn) {
      for (const {arrow, circle} of Object.values(DRAWN)) {
        this.board.removeArrows(arrow);
        this.board.removeMarkers(circle);
      }
    }
    for (const {colour, from, to} of this.shapes.arrows) this.board.addArrow(DRAWN[colour].arrow, from, to);
    for (const {colour, square} of this.shapes.circles) this.board.addMarker(DRAWN[colour].circle, square);
    this.shapesDrawn = this.shapes.arrows.length + this.shapes.circles.length > 0;
  }

  redraw() {
    if (this.fen) return this.board.setPosition(this.fen, true);
    return Promise.resolve();
  }

  // The engine's best move as an arrow; null removes it. It is drawn once
  // the pieces it belongs to are.
  setArrow(uci) {
    this.arrow = uci && /^[a-h][1-8][a-h][1-8]/.test(uci) ? uci : null;
    if (this.settled) this.drawArrow();
  }

  drawArrow() {
    this.board.removeArrows(ARROW_TYPE.info);
    if (this.arrow) this.board.addArrow(ARROW_TYPE.info, this.arrow.slice(0, 2), this.arrow.slice(2, 4));
  }

  flip() {
    return this.board.setOrientation(this.board.getOrientation() === COLOR.white ? COLOR.black : COLOR.white);
  }

  orientation() {
    return this.board.getOrientation() === COLOR.white ? 'w' : 'b';
  }

  setOrientation(colour) {
    return this.board.setOrientation(colour === 'w' ? COLOR.white : COLOR.black);
  }
}
