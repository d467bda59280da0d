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

const MARKS = {
  lastMove: {class: 'marker-last-move', slice: 'markerSquare'},
  check: {class: 'marker-check', slice: 'markerCircle'},
  inaccuracy: {class: 'marker-inaccuracy', slice: 'markerFrame'},
  mistake: {class: 'marker-mistake', slice: 'markerFrame'},
  blunder: {class: 'marker-blunder', slice: 'markerFrame'},
};

export class BoardView {
  // canMove(): may the person move now; legalMoves(square): chess.js verbose
  // moves from a square; onMove({from, to, promotion}): a move made.
  constructor(element, {canMove, legalMoves, onMove}) {
    this.fen = null;
    this.board = new Chessboard(element, {
      position: 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1',
      assetsUrl: './lib/cm-chessboard/assets/',
      // The pieces are the page's own file (XBoard's pieces, under the GPL).
      style: {borderType: BORDER_TYPE.frame, pieces: {file: new URL('pieces.svg', document.baseURI).href},
        animationDuration: 200},
      extensions: [
        {class: Markers, props: {autoMarkers: null}},
        {class: Arrows},
        {class: PromotionDialog},
        {class: Accessibility, props: {language: 'en', movePieceForm: false, boardAsTable: true, piecesAsList: true,
          brailleNotationInAlt: true, visuallyHidden: true}},
      ],
    });
    // The board's picture gets a name; the pieces are read out by the
    // accessibility extension's table and list next to it.
    const svg = element.querySelector('svg');
    svg?.setAttribute('role', 'img');
    svg?.setAttribute('aria-label', 'Chessboard');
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

  // Shows `fen`; `move` ({from, to}) is the move that led there, `mark` a
  // review judgement ('inaccuracy', 'mistake', 'blunder') of that move.
  async show(fen, {move = null, mark = null, animated = true} = {}) {
    this.fen = fen;
    this.board.removeMarkers();
    this.board.removeArrows();
    if (move) {
      this.board.addMarker(MARKS.lastMove, move.from);
      this.board.addMarker(MARKS.lastMove, move.to);
      if (mark && MARKS[mark]) this.board.addMarker(MARKS[mark], move.to);
    }
    const chess = new Chess(fen);
    if (chess.inCheck()) {
      const king = chess.board().flat().find((cell) => cell && cell.type === 'k' && cell.color === chess.turn());
      this.board.addMarker(MARKS.check, king.square);
    }
    if (this.board.getPosition() !== fen.split(' ')[0]) await this.board.setPosition(fen, animated);
  }

  redraw() {
    if (this.fen) return this.board.setPosition(this.fen, true);
    return Promise.resolve();
  }

  // The engine's best move as an arrow; null removes it.
  setArrow(uci) {
    this.board.removeArrows();
    if (uci && /^[a-h][1-8][a-h][1-8]/.test(uci)) this.board.addArrow(ARROW_TYPE.info, uci.slice(0, 2), uci.slice(2, 4));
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
