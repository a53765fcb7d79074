// Cursor-position reports (CSI 6n, CSI ?6n): the pending-wrap column stays on the last column, and
// in origin mode the row counts from the scroll region's top.

import type { IDisposable, Terminal } from "@xterm/xterm";
import type { WidgetInternals } from "./widgetInternals";

export interface CursorState {
  /** Zero-based column; equal to `cols` right after a character was written to the last column. */
  x: number;
  /** Zero-based row of the screen. */
  y: number;
  cols: number;
  originMode: boolean;
  scrollTop: number;
}

/** One-based row and column a cursor report gives. */
export function reportedPosition(c: CursorState): { row: number; col: number } {
  const row = c.originMode ? c.y - c.scrollTop + 1 : c.y + 1;
  return { row: Math.max(1, row), col: Math.min(c.x, c.cols - 1) + 1 };
}

export function installCursorReport(term: Terminal, internals: WidgetInternals, reply: (data: string) => void): IDisposable[] {
  const position = () => {
    const buf = internals.inputHandler._activeBuffer;
    return reportedPosition({ x: buf.x, y: buf.y, cols: term.cols, originMode: internals.coreService.decPrivateModes.origin, scrollTop: buf.scrollTop });
  };
  return [
    term.parser.registerCsiHandler({ final: "n" }, (params) => {
      if (params[0] !== 6) return false;
      const { row, col } = position();
      reply(`\x1b[${row};${col}R`);
      return true;
    }),
    term.parser.registerCsiHandler({ prefix: "?", final: "n" }, (params) => {
      if (params[0] !== 6) return false;
      const { row, col } = position();
      reply(`\x1b[?${row};${col}R`);
      return true;
    }),
  ];
}
