// A command as a unit: the buffer ranges of its command line and its output, found from the prompt marks.

import type { IBufferRange } from "@xterm/xterm";
import type { CommandMark, MarkedPlace } from "./commandMarks";

interface Point {
  line: number;
  col: number;
}

/**
 * Rows from `start.y` to `end.y`, the end column excluded. A range ending at the start of a
 * line ends with the line before it: output that ends in a newline has no empty last line.
 */
export function rangeBetween(start: Point, end: Point, cols: number): IBufferRange | null {
  let to = end;
  if (to.col === 0 && to.line > start.line) to = { line: to.line - 1, col: cols };
  if (to.line < start.line || (to.line === start.line && to.col <= start.col)) return null;
  return { start: { x: start.col, y: start.line }, end: { x: to.col, y: to.line } };
}

/** A place whose line left the scrollback reads as the top of the buffer. */
function point(place: MarkedPlace): Point {
  return place.marker.line < 0 ? { line: 0, col: 0 } : { line: place.marker.line, col: place.col };
}

/**
 * The range of a command's output: from where it started to where it ended, or to `cursor` while
 * it still runs. null: the command reported no start, or printed nothing.
 */
export function outputRange(mark: CommandMark, cursor: Point, cols: number): IBufferRange | null {
  if (!mark.output) return null;
  const end = mark.output.end ? point(mark.output.end) : cursor;
  return rangeBetween(point(mark.output.start), end, cols);
}

/** The range of a command line: from its first typed key to the start of its output. */
export function commandLineRange(mark: CommandMark, cols: number): IBufferRange | null {
  if (!mark.output || !mark.input || mark.input.marker.line < 0) return null;
  return rangeBetween(point(mark.input), point(mark.output.start), cols);
}

/** The latest mark, at or before `index`, whose command reported its start. */
function latestRan(marks: readonly CommandMark[], index: number): CommandMark | null {
  for (let i = Math.min(index, marks.length - 1); i >= 0; i--) if (marks[i].output) return marks[i];
  return null;
}

/** The last command that ran. */
export function lastCommand(marks: readonly CommandMark[]): CommandMark | null {
  return latestRan(marks, marks.length - 1);
}

/**
 * The command the user is looking at: scrolled back (a prompt jump puts its prompt on the top
 * line), the one whose prompt is at or above the top line; at the bottom, the last one.
 */
export function commandInView(marks: readonly CommandMark[], viewportTop: number, bottom: number): CommandMark | null {
  if (viewportTop >= bottom) return lastCommand(marks);
  let index = -1;
  marks.forEach((m, i) => {
    if (m.marker.line >= 0 && m.marker.line <= viewportTop) index = i;
  });
  return latestRan(marks, index);
}
