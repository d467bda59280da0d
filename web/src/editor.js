// SPDX-License-Identifier: GPL-3.0-or-later
// The board editor, as lichess's: pieces dragged from the two rows of pieces
// onto a board of its own and about it, off it to remove them; or a piece
// (or the bin) chosen and put on squares by clicks, taps or a typed square.
// The side to move, castling rights and en passant square are set beside
// it, and its FEN shown and taken. A position is handed on (to analyse or to
// play) only while the rules in position-rules.js find nothing wrong with it.
import {Chessboard, COLOR, INPUT_EVENT_TYPE, BORDER_TYPE, POINTER_EVENTS} from 'cm-chessboard/src/Chessboard.js';
import {Accessibility} from 'cm-chessboard/src/extensions/accessibility/Accessibility.js';
import {EMPTY_FEN, START_FEN, enPassantSquares, fenOf, illegality, parseFen, pieceName, possibleCastling, tidy}
  from './position-rules.js';

const ORDER = ['k', 'q', 'r', 'b', 'n', 'p'];
const DRAG_THRESHOLD = 4; // pixels a pointer moves before a press becomes a drag
const SVG = 'http://www.w3.org/2000/svg';

function pieceImage(piece) {
  const svg = document.createElementNS(SVG, 'svg');
  svg.setAttribute('viewBox', '0 0 40 40');
  svg.setAttribute('aria-hidden', 'true');
  const use = document.createElementNS(SVG, 'use');
  use.setAttribute('href', `pieces.svg#${piece}`);
  svg.append(use);
  return svg;
}

export class BoardEditor {
  // dialog: the <dialog id="editor"> of index.html; onAnalyse(fen, colour)
  // and onPlay(fen, colour): a legal position to analyse or to play, with
  // the side at the bottom of the editor's board.
  constructor(dialog, {onAnalyse, onPlay}) {
    this.dialog = dialog;
    const $ = (id) => dialog.querySelector(`#${id}`);
    this.$ = $;
    this.board = null; // made on the first opening, when its box has a size
    this.position = parseFen(START_FEN);
    this.tool = null; // the piece (or 'bin') chosen in the rows, put by clicks on squares
    this.drag = null;
    this.palettes = {w: $('editor-palette-w'), b: $('editor-palette-b')};
    this.buttons = new Map();
    for (const colour of ['w', 'b']) {
      for (const type of ORDER) this.palettes[colour].append(this.toolButton(colour + type, pieceName(colour + type), pieceImage(colour + type)));
    }
    const bin = document.createElementNS(SVG, 'svg');
    bin.setAttribute('viewBox', '0 0 24 24');
    bin.setAttribute('aria-hidden', 'true');
    bin.innerHTML = '<path d="M9 3h6l1 2h4v2H4V5h4zM6 9h12l-1 12H7z" fill="currentColor"/>';
    this.binButton = this.toolButton('bin', 'Bin: remove pieces', bin);
    this.binButton.classList.add('palette-bin');

    $('editor-turn').addEventListener('change', (event) => this.change({turn: event.target.value}));
    for (const box of dialog.querySelectorAll('.editor-castling input')) {
      box.addEventListener('change', () => this.change({castling: [...dialog.querySelectorAll('.editor-castling input:checked')]
        .map((checked) => checked.value).join('')}, false));
    }
    $('editor-ep').addEventListener('change', (event) => this.change({ep: event.target.value || null}, false));
    $('editor-clear').addEventListener('click', () => this.load({...parseFen(EMPTY_FEN), turn: this.position.turn}));
    $('editor-start').addEventListener('click', () => this.load(parseFen(START_FEN)));
    $('editor-flip').addEventListener('click', () => this.setOrientation(this.orientation === 'w' ? 'b' : 'w'));
    const fen = $('editor-fen');
    fen.addEventListener('input', () => this.typedFen(false));
    fen.addEventListener('change', () => this.typedFen(true));
    fen.addEventListener('keydown', (event) => event.key === 'Enter' && this.typedFen(true));
    $('editor-put').addEventListener('submit', (event) => {
      event.preventDefault();
      this.putTyped();
    });
    $('editor-square').addEventListener('input', () => ($('editor-put-error').textContent = ''));
    $('editor-analyse').addEventListener('click', () => this.handOn(onAnalyse));
    $('editor-play').addEventListener('click', () => this.handOn(onPlay));
    $('editor-cancel').addEventListener('click', () => dialog.close());
    // The page's own shortcuts stay on the page.
    dialog.addEventListener('keydown', (event) => event.stopPropagation());
    dialog.addEventListener('close', () => this.choose(null));
  }

  toolButton(tool, name, image) {
    const button = document.createElement('button');
    button.type = 'button';
    button.className = 'palette-piece';
    button.dataset.tool = tool;
    button.setAttribute('aria-label', name);
    button.setAttribute('aria-pressed', 'false');
    button.append(image);
    // A click (or Enter, Space, a tap) chooses the tool; a press that moves
    // drags the piece to a square.
    button.addEventListener('click', () => {
      if (this.dragged) return;
      this.choose(this.tool === tool ? null : tool);
    });
    if (tool !== 'bin') button.addEventListener('pointerdown', (event) => this.pressed(event, tool));
    this.buttons.set(tool, button);
    return button;
  }

  // Opens the editor on `fen`, its board the way up `colour` is.
  open(fen, colour) {
    this.dialog.showModal();
    if (!this.board) this.makeBoard();
    this.load(tidy(parseFen(fen)));
    this.setOrientation(colour);
    this.$('editor-put-error').textContent = '';
  }

  makeBoard() {
    this.board = new Chessboard(this.$('editor-board'), {
      position: EMPTY_FEN,
      assetsUrl: './lib/cm-chessboard/assets/',
      style: {borderType: BORDER_TYPE.frame, pieces: {file: new URL('pieces.svg', document.baseURI).href}, animationDuration: 150},
      extensions: [{class: Accessibility, props: {language: 'en', movePieceForm: false, boardAsTable: false, piecesAsList: true,
        brailleNotationInAlt: false, visuallyHidden: true}}],
    });
    const svg = this.$('editor-board').querySelector('svg');
    svg?.setAttribute('role', 'img');
    svg?.setAttribute('aria-label', 'The board being set up');
    this.moveInput = (event) => {
      switch (event.type) {
        case INPUT_EVENT_TYPE.moveInputStarted:
        case INPUT_EVENT_TYPE.validateMoveInput:
          return true; // any piece anywhere: this is not a game
        case INPUT_EVENT_TYPE.moveInputFinished:
          if (event.legalMove) this.fromBoard();
          return undefined;
        case INPUT_EVENT_TYPE.moveInputCanceled:
          // Dropped off the board: the piece goes.
          if (event.reason === 'movedOutOfBoard' && event.squareFrom && this.board.getPiece(event.squareFrom)) {
            this.board.setPiece(event.squareFrom, null).then(() => this.fromBoard());
          }
          return undefined;
        default:
          return undefined;
      }
    };
    this.board.enableMoveInput(this.moveInput);
    this.board.enableSquareSelect(POINTER_EVENTS.pointerdown, (event) => {
      if (this.tool && event.square) this.put(event.square, this.tool);
    });
  }

  // A tool chosen (a piece, 'bin') or none: while one is, clicks on the
  // board put it, and the board's pieces do not move.
  choose(tool) {
    this.tool = tool;
    for (const [name, button] of this.buttons) button.setAttribute('aria-pressed', String(name === tool));
    if (!this.board) return;
    this.board.disableMoveInput();
    if (!tool) this.board.enableMoveInput(this.moveInput);
    this.$('editor-board').classList.toggle('placing', Boolean(tool));
  }

  // ---- dragging from the rows of pieces ----

  pressed(event, piece) {
    if (event.button !== 0 || !this.board) return;
    event.preventDefault();
    const drag = {piece, x: event.clientX, y: event.clientY, ghost: null, pointer: event.pointerId};
    const move = (e) => {
      if (e.pointerId !== drag.pointer) return;
      if (!drag.ghost && Math.hypot(e.clientX - drag.x, e.clientY - drag.y) < DRAG_THRESHOLD) return;
      if (!drag.ghost) {
        drag.ghost = document.createElement('div');
        drag.ghost.className = 'editor-ghost';
        const size = this.$('editor-board').querySelector('svg').getBoundingClientRect().width / 8;
        drag.ghost.style.width = drag.ghost.style.height = `${size}px`;
        drag.ghost.append(pieceImage(piece));
        this.dialog.append(drag.ghost);
      }
      drag.ghost.style.left = `${e.clientX}px`;
      drag.ghost.style.top = `${e.clientY}px`;
    };
    const end = (e) => {
      if (e.pointerId !== drag.pointer) return;
      removeEventListener('pointermove', move);
      removeEventListener('pointerup', end);
      removeEventListener('pointercancel', end);
      if (!drag.ghost) return; // a click: the click event chooses the piece
      drag.ghost.remove();
      this.dragged = true;
      setTimeout(() => (this.dragged = false));
      const square = e.type === 'pointerup' && this.squareAt(e.clientX, e.clientY);
      if (square) this.put(square, piece);
    };
    addEventListener('pointermove', move);
    addEventListener('pointerup', end);
    addEventListener('pointercancel', end);
  }

  // The square of the editor's board under a point of the window, or null.
  squareAt(x, y) {
    const target = document.elementFromPoint(x, y);
    const square = target?.getAttribute?.('data-square');
    return square && target.parentElement === this.board.view.boardGroup ? square : null;
  }

  put(square, tool) {
    this.board.setPiece(square, tool === 'bin' ? null : tool).then(() => this.fromBoard());
  }

  putTyped() {
    const square = this.$('editor-square').value.trim().toLowerCase();
    const error = this.$('editor-put-error');
    if (!this.tool) error.textContent = 'Choose a piece or the bin first';
    else if (!/^[a-h][1-8]$/.test(square)) error.textContent = `${square || 'Nothing'} is not a square (a1 to h8)`;
    else {
      error.textContent = '';
      this.$('editor-square').value = '';
      this.put(square, this.tool);
    }
  }

  // ---- the position ----

  // The board has changed: its pieces taken, the rights it no longer allows dropped.
  fromBoard() {
    const pieces = parseFen(`${this.board.getPosition()} w - - 0 1`).pieces;
    this.position = tidy({...this.position, pieces});
    this.render();
  }

  change(fields, tidying = true) {
    this.position = {...this.position, ...fields};
    if (tidying) this.position = tidy(this.position);
    this.render();
  }

  // A whole position: onto the board, its faults kept to be named.
  load(position, writeFen = true) {
    this.position = position;
    this.board.setPosition(fenOf(position));
    this.render(writeFen);
  }

  typedFen(settled) {
    const text = this.$('editor-fen').value;
    let position;
    try {
      position = parseFen(text);
    } catch (error) {
      this.fenError = `Not a FEN: ${error.message}`;
      this.render(false);
      return;
    }
    this.fenError = null;
    if (fenOf(position) !== fenOf(this.position)) this.load(position, settled);
    else this.render(settled);
  }

  setOrientation(colour) {
    this.orientation = colour;
    // The other side's pieces above the board, the bin with the row below.
    const column = this.$('editor-board').parentElement;
    const other = colour === 'w' ? 'b' : 'w';
    column.prepend(this.palettes[other]);
    column.append(this.palettes[colour]);
    this.palettes[colour].append(this.binButton);
    if (this.board.getOrientation() !== (colour === 'w' ? COLOR.white : COLOR.black)) {
      this.board.setOrientation(colour === 'w' ? COLOR.white : COLOR.black);
    }
  }

  render(writeFen = true) {
    const {position} = this;
    if (writeFen) {
      this.fenError = null;
      this.$('editor-fen').value = fenOf(position);
    }
    this.$('editor-turn').value = position.turn;
    const possible = possibleCastling(position.pieces);
    for (const box of this.dialog.querySelectorAll('.editor-castling input')) {
      box.checked = position.castling.includes(box.value);
      box.disabled = !box.checked && !possible.includes(box.value);
    }
    const ep = this.$('editor-ep');
    const squares = enPassantSquares(position.pieces, position.turn);
    if (position.ep && !squares.includes(position.ep)) squares.push(position.ep);
    ep.replaceChildren(new Option('None', ''), ...squares.map((square) => new Option(square, square)));
    ep.value = position.ep || '';
    ep.disabled = squares.length === 0;
    const why = this.fenError || (illegality(position) && `Illegal position: ${illegality(position)}`) || '';
    const problem = this.$('editor-problem');
    if (problem.textContent !== why) problem.textContent = why;
    this.$('editor-analyse').disabled = this.$('editor-play').disabled = Boolean(why);
  }

  handOn(to) {
    if (this.fenError || illegality(this.position)) return;
    const fen = fenOf(this.position);
    this.dialog.close();
    to(fen, this.orientation);
  }
}
