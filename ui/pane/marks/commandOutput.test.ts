import { describe, expect, it } from "vitest";
import type { IMarker } from "@xterm/xterm";
import { CommandMarks, type CommandMark, type MarkTerminal } from "./commandMarks";
import { commandInView, commandLineRange, lastCommand, outputRange, rangeBetween } from "./commandOutput";

const marker = (line: number) => ({ line, onDispose: () => {} }) as unknown as IMarker;
const place = (line: number, col = 0) => ({ marker: marker(line), col });

/** A prompt at `prompt`, typed at `input`, output from `start` to `end` (lines; columns 0 unless given). */
function mark(prompt: number, input?: [number, number], start?: number, end?: [number, number]): CommandMark {
  return {
    marker: marker(prompt),
    element: null,
    state: "ok",
    input: input && place(...input),
    output: start === undefined ? undefined : { start: place(start), end: end && place(...end) },
  };
}

const range = (sy: number, sx: number, ey: number, ex: number) => ({ start: { x: sx, y: sy }, end: { x: ex, y: ey } });

describe("command ranges", () => {
  it.each<[string, [number, number], [number, number], ReturnType<typeof range> | null]>([
    ["output ending in a newline ends with its last line", [5, 0], [305, 0], range(5, 0, 304, 80)],
    ["output without a final newline ends where it stopped", [5, 0], [5, 3], range(5, 0, 5, 3)],
    ["no output at all", [5, 0], [5, 0], null],
    ["a command line after its prompt", [4, 2], [5, 0], range(4, 2, 4, 80)],
  ])("%s", (_name, [sl, sc], [el, ec], want) => {
    expect(rangeBetween({ line: sl, col: sc }, { line: el, col: ec }, 80)).toEqual(want);
  });

  it("reads a command's output, a running one up to the cursor, one cut by the scrollback from the top", () => {
    expect(outputRange(mark(4, [4, 2], 5, [8, 0]), { line: 9, col: 2 }, 80)).toEqual(range(5, 0, 7, 80));
    expect(outputRange(mark(4, [4, 2], 5), { line: 9, col: 2 }, 80)).toEqual(range(5, 0, 9, 2));
    expect(outputRange(mark(-1, undefined, -1, [8, 0]), { line: 9, col: 0 }, 80)).toEqual(range(0, 0, 7, 80));
    expect(outputRange(mark(4), { line: 9, col: 0 }, 80)).toBeNull(); // a shell that reports no command start
  });

  it("reads the command line from its first key to its output, and has none without that key", () => {
    expect(commandLineRange(mark(4, [4, 2], 6, [8, 0]), 80)).toEqual(range(4, 2, 5, 80)); // wrapped over two rows
    expect(commandLineRange(mark(4, undefined, 5, [8, 0]), 80)).toBeNull();
  });

  it("picks the last command that ran, or the one in view after scrolling back", () => {
    const marks = [mark(0, [0, 2], 1, [3, 0]), mark(3, [3, 2], 4, [40, 0]), mark(40, [40, 2], 41, [90, 0]), mark(90)];
    expect(lastCommand(marks)).toBe(marks[2]);
    expect(commandInView(marks, 60, 60)).toBe(marks[2]); // at the bottom
    expect(commandInView(marks, 3, 60)).toBe(marks[1]); // jumped to the second prompt
    expect(commandInView(marks, 20, 60)).toBe(marks[1]); // its output at the top
    expect(lastCommand([mark(0)])).toBeNull();
  });
});

describe("CommandMarks places", () => {
  it("records where a command line and its output start and end", () => {
    let line = 0;
    let col = 0;
    const term: MarkTerminal = {
      registerMarker: () => marker(line),
      registerDecoration: () => undefined,
      viewportTop: () => 0,
      cursorRow: () => line,
      cursorCol: () => col,
      scrollToLine: () => {},
      scrollToBottom: () => {},
    };
    const marks = new CommandMarks(term);
    marks.report("A");
    col = 2;
    marks.typed();
    col = 5;
    marks.typed(); // only the first key counts
    line = 1;
    col = 0;
    marks.report("C");
    marks.typed(); // typed while the command runs: not a command line
    line = 4;
    marks.report("D;0");
    marks.report("A");
    const [m] = marks.marks;
    expect([m.input?.marker.line, m.input?.col]).toEqual([0, 2]);
    expect([m.output?.start.marker.line, m.output?.end?.marker.line]).toEqual([1, 4]);
    expect(marks.marks[1].input).toBeUndefined();
  });
});
