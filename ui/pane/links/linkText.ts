// Reads the text of a wrapped line from the widget's buffer, with where each character sits, so
// an address found in the text can be turned back into the cells that show it.

import type { IBuffer, IBufferRange } from "@xterm/xterm";

export interface LineText {
  text: string;
  /** For each UTF-16 unit of `text`: its cell's column and row (1-based) and the cell's width. */
  cells: { x: number; y: number; width: number }[];
}

// A logical line longer than this many rows is read only this far around the row asked for:
// hovering must stay cheap whatever a program printed.
const MAX_ROWS = 40;

/** The logical line (its wrapped rows joined) that holds buffer row `y` (1-based). */
export function lineTextAt(buffer: IBuffer, y: number, cols: number): LineText {
  let first = y - 1;
  while (first > 0 && y - 1 - first < MAX_ROWS && buffer.getLine(first)?.isWrapped) first--;
  let last = y - 1;
  while (last - (y - 1) < MAX_ROWS && buffer.getLine(last + 1)?.isWrapped) last++;
  let text = "";
  const cells: LineText["cells"] = [];
  for (let row = first; row <= last; row++) {
    const line = buffer.getLine(row);
    if (!line) break;
    for (let col = 0; col < cols; col++) {
      const cell = line.getCell(col);
      if (!cell) break;
      const width = cell.getWidth();
      if (width === 0) continue; // the second half of a wide character
      const chars = cell.getChars() || " ";
      for (let i = 0; i < chars.length; i++) cells.push({ x: col + 1, y: row + 1, width });
      text += chars;
    }
  }
  return { text, cells };
}

/** The cells that show `length` units of `line` from `start`. */
export function rangeOf(line: LineText, start: number, length: number): IBufferRange {
  const a = line.cells[start];
  const b = line.cells[start + length - 1];
  return { start: { x: a.x, y: a.y }, end: { x: b.x + b.width - 1, y: b.y } };
}

/** The text shown in a range of cells (for a link, what the user reads as its name). */
export function textIn(buffer: IBuffer, range: IBufferRange, cols: number): string {
  let text = "";
  for (let y = range.start.y; y <= range.end.y; y++) {
    const line = buffer.getLine(y - 1);
    if (!line) break;
    const from = y === range.start.y ? range.start.x - 1 : 0;
    const to = y === range.end.y ? range.end.x : cols;
    text += line.translateToString(false, from, to);
  }
  return text;
}
