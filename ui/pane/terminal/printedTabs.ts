// Remembers where a tab moved the cursor over blank cells, so copied text gets the tab back
// instead of the spaces the widget would read from those cells.

import type { IBufferRange, IDisposable, Terminal } from "@xterm/xterm";
import { columnSelection, type WidgetInternals } from "./widgetInternals";

export interface PrintedTabs extends IDisposable {
  /** The selection as text: a tab's gap selected whole and still blank reads as a tab. */
  selectionText(): string;
  /** The text of a linear selection of `range` (end column excluded), or null when it holds no tab. */
  rangeText(range: IBufferRange): string | null;
}

export function installPrintedTabs(term: Terminal, internals: WidgetInternals): PrintedTabs {
  const ih = internals.inputHandler;
  // Keyed by the widget's own line objects, so marks move with the line as it scrolls.
  const marks = new WeakMap<object, Map<number, number>>();
  ih._parser.setExecuteHandler("\t", () => {
    const buffer = ih._activeBuffer;
    const from = buffer.x;
    const line = buffer.lines.get(buffer.ybase + buffer.y);
    const done = ih.tab();
    const to = buffer.x;
    if (line && to > from) {
      let map = marks.get(line);
      if (!map) marks.set(line, (map = new Map()));
      map.set(from, to);
    }
    return done;
  });

  const rowText = (row: number, start: number, end: number): string | null => {
    const internalLine = ih._activeBuffer.lines.get(row);
    const map = internalLine && marks.get(internalLine);
    const line = term.buffer.active.getLine(row);
    if (!map || !line) return null;
    let text = "";
    let gotTab = false;
    for (let x = start; x < end; x++) {
      const to = map.get(x);
      if (to !== undefined && to <= end && blank(line, x, to)) {
        text += "\t";
        gotTab = true;
        x = to - 1;
        continue;
      }
      const cell = line.getCell(x);
      if (!cell || cell.getWidth() === 0) continue;
      text += cell.getChars() || " ";
    }
    // Trailing blanks go, as in the widget's own copy; a trailing tab was printed, so it stays.
    return gotTab ? text.replace(/ +$/, "") : null;
  };

  const rangeText = (range: IBufferRange): string | null => {
    const buffer = term.buffer.active;
    const parts: string[] = [];
    let changed = false;
    for (let y = range.start.y; y <= range.end.y; y++) {
      const start = y === range.start.y ? range.start.x : 0;
      const end = y === range.end.y ? range.end.x : term.cols;
      const line = buffer.getLine(y);
      const withTabs = rowText(y, start, end);
      if (withTabs !== null) changed = true;
      const text = (withTabs ?? line?.translateToString(true, start, end) ?? "").replace(/\u00a0/g, " ");
      if (y > range.start.y && line?.isWrapped) parts[parts.length - 1] += text;
      else parts.push(text);
    }
    return changed ? parts.join("\n") : null;
  };

  return {
    rangeText,
    selectionText() {
      const plain = term.getSelection();
      const range = term.getSelectionPosition();
      if (!range || !plain || columnSelection(term)) return plain;
      return rangeText(range) ?? plain;
    },
    dispose() {
      ih._parser.setExecuteHandler("\t", () => ih.tab());
    },
  };
}

function blank(line: { getCell(x: number): { getChars(): string } | undefined }, from: number, to: number): boolean {
  for (let x = from; x < to; x++) if (line.getCell(x)?.getChars()) return false;
  return true;
}
