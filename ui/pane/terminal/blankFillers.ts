// Characters that take cells but have no ink (the soft hyphen, the Hangul fillers) are drawn as
// blanks of their width. The default renderer lays a row out as text, and the web view gives these
// characters no advance at all, so everything after one on the row slid one or two cells left of
// where the cursor and the shell put it. Only the drawing changes: the cells keep the character,
// and copying gives it back.

import type { IDisposable, Terminal } from "@xterm/xterm";

/** Code points the C library gives a width but the web view draws with none. */
export const BLANK_DRAWN = new Set([0x00ad, 0x115f, 0x3164, 0xffa0]);

/** What a cell's text is drawn as. */
export function drawnChars(chars: string): string {
  return chars.length === 1 && BLANK_DRAWN.has(chars.charCodeAt(0)) ? " " : chars;
}

interface Cell {
  getChars(): string;
}
interface Renderer {
  _rowFactory?: { _workCell?: Cell };
}
interface Core {
  _createRenderer?: () => Renderer;
  _renderService?: { _renderer?: { value?: Renderer } };
}

/** The text renderer reads every cell through one scratch cell: its text is what gets drawn. */
function drawBlanks(renderer: Renderer | undefined): void {
  const cell = renderer?._rowFactory?._workCell;
  if (!cell || typeof cell.getChars !== "function" || Object.prototype.hasOwnProperty.call(cell, "getChars")) return;
  const getChars = cell.getChars;
  cell.getChars = function () {
    return drawnChars(getChars.call(this));
  };
}

/**
 * Covers the renderer the widget has and every one it makes later (the text renderer comes back
 * when the WebGL renderer fails). Renderers without a text row factory are left alone: they draw
 * each cell in its own place.
 */
export function installBlankFillers(term: Terminal): IDisposable {
  const core = (term as unknown as { _core?: Core })._core;
  const create = core?._createRenderer;
  if (!core || typeof create !== "function") return { dispose() {} };
  const own = Object.prototype.hasOwnProperty.call(core, "_createRenderer");
  drawBlanks(core._renderService?._renderer?.value);
  core._createRenderer = function () {
    const renderer = create.call(this);
    drawBlanks(renderer);
    return renderer;
  };
  return {
    dispose() {
      if (own) core._createRenderer = create;
      else delete core._createRenderer;
    },
  };
}
