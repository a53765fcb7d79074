// Typed access to the few widget internals that the protocol fixes need, kept in this one file.

import type { IDisposable, Terminal } from "@xterm/xterm";

export interface ExtendedAttrs {
  clone(): ExtendedAttrs;
  readonly underlineStyle: number;
  readonly underlineColor: number;
}

export interface AttrData {
  fg: number;
  bg: number;
  extended: ExtendedAttrs;
  updateExtended(): void;
}

export interface InternalBuffer {
  x: number;
  y: number;
  ybase: number;
  scrollTop: number;
  scrollBottom: number;
  savedCurAttrData: AttrData;
  lines: { splice(start: number, deleteCount: number, ...items: unknown[]): void; get(index: number): object | undefined };
  getBlankLine(attr: AttrData): unknown;
}

export interface InputHandler {
  _activeBuffer: InternalBuffer;
  _curAttrData: AttrData;
  _charsetService: { _charsets: (Record<string, string> | undefined)[]; setgCharset(g: number, charset: Record<string, string> | undefined): void };
  _dirtyRowTracker: { markRangeDirty(y1: number, y2: number): void };
  _eraseAttrData(): AttrData;
  saveCursor(params?: unknown): boolean;
  tab(): boolean;
  restoreCursor(params?: unknown): boolean;
  selectCharset(collectAndFlag: string): boolean;
  eraseInDisplay(params: { params: number[]; length: number }, respectProtect?: boolean): boolean;
  /** The parser; state 1 is "just after an ESC". */
  _parser: {
    currentState: number;
    /** C0 controls have one handler each, replaced rather than stacked. */
    setExecuteHandler(flag: string, handler: () => boolean): void;
    /** Width and joining of the last character printed, 0 after anything else. */
    precedingJoinState: number;
    /** Unlike the public registration, the handler gets the parameter store itself. */
    registerCsiHandler(
      id: { prefix?: string; intermediates?: string; final: string },
      handler: (params: { params: Int32Array; length: number }) => boolean,
    ): IDisposable;
  };
}

export interface CoreService {
  decPrivateModes: { cursorStyle?: "block" | "underline" | "bar"; cursorBlink?: boolean; origin: boolean; sendFocus: boolean };
  triggerDataEvent(data: string, wasUserInput?: boolean): void;
}

export interface WidgetInternals {
  inputHandler: InputHandler;
  coreService: CoreService;
  bufferService: BufferService;
}

export interface BufferService {
  rows: number;
  cols: number;
  /** Scrolls the region one line up; from the top of the screen the line goes to the scrollback. */
  scroll(eraseAttr: AttrData, isWrapped?: boolean): void;
}

/** The widget's internals, or null when this version of the widget lays them out differently. */
export function widgetInternals(term: Terminal): WidgetInternals | null {
  const core = (term as unknown as { _core?: { _inputHandler?: InputHandler; coreService?: CoreService; _bufferService?: BufferService } })._core;
  const inputHandler = core?._inputHandler;
  const coreService = core?.coreService;
  const bufferService = core?._bufferService;
  if (!inputHandler || !coreService || !bufferService) return null;
  if (typeof inputHandler.saveCursor !== "function" || typeof coreService.triggerDataEvent !== "function") return null;
  return { inputHandler, coreService, bufferService };
}

export interface CharSizeService {
  measure(): void;
  onCharSizeChange(listener: () => void): { dispose(): void };
}

/** The widget's cell measurer, or null when this version of the widget has none by that name. */
export function charSizeService(term: Terminal): CharSizeService | null {
  const service = (term as unknown as { _core?: { _charSizeService?: Partial<CharSizeService> } })._core?._charSizeService;
  if (!service || typeof service.measure !== "function" || typeof service.onCharSizeChange !== "function") return null;
  return service as CharSizeService;
}

/** Whether the widget's selection is a column (block) selection, made with Alt held. */
export function columnSelection(term: Terminal): boolean {
  const service = (term as unknown as { _core?: { _selectionService?: { _activeSelectionMode?: number } } })._core?._selectionService;
  return service?._activeSelectionMode === 3;
}
