// Erasing the whole normal screen first moves its written rows into the scrollback, so a clear
// (Ctrl+L, `clear`) keeps what was on it within reach of the scroll bar.

import type { IDisposable, Terminal } from "@xterm/xterm";
import type { WidgetInternals } from "./widgetInternals";

/** Index of the last row of the screen holding any text, or -1 when the screen is blank. */
function lastWrittenRow(term: Terminal): number {
  const buffer = term.buffer.active;
  for (let row = term.rows - 1; row >= 0; row--) {
    const line = buffer.getLine(buffer.baseY + row);
    if (line && line.translateToString(true) !== "") return row;
  }
  return -1;
}

export function installClearKeepsScreen(term: Terminal, internals: WidgetInternals): IDisposable {
  return term.parser.registerCsiHandler({ final: "J" }, (params) => {
    // Only ED 2; the widget's own handler still does the erase itself (return false).
    if (params.length < 1 || params[0] !== 2) return false;
    if (term.buffer.active.type !== "normal") return false;
    const rows = lastWrittenRow(term) + 1;
    if (rows === 0) return false;
    const buffer = internals.inputHandler._activeBuffer;
    const { scrollTop, scrollBottom } = buffer;
    // A scroll region would shift lines in place instead of handing them to the scrollback.
    buffer.scrollTop = 0;
    buffer.scrollBottom = term.rows - 1;
    try {
      const blank = internals.inputHandler._eraseAttrData();
      for (let i = 0; i < rows; i++) internals.bufferService.scroll(blank);
    } finally {
      buffer.scrollTop = scrollTop;
      buffer.scrollBottom = scrollBottom;
    }
    return false;
  });
}
