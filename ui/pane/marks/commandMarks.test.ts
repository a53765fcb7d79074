import { describe, expect, it } from "vitest";
import type { IDecoration, IMarker } from "@xterm/xterm";
import { CommandMarks, endState, promptJumpTarget, type MarkTerminal } from "./commandMarks";

describe("promptJumpTarget", () => {
  it.each<[number[], number, "previous" | "next", number | "bottom" | null]>([
    [[], 50, "previous", null],
    [[], 50, "next", null],
    [[10, 30, 60], 50, "previous", 30],
    [[10, 30, 60], 30, "previous", 10],
    [[10, 30, 60], 10, "previous", null],
    [[10, 30, 60], 50, "next", 60],
    [[10, 30, 60], 30, "next", 60],
    [[10, 30, 60], 60, "next", "bottom"],
    // a disposed marker reports line -1 and is never a target
    [[-1, 30], 20, "previous", null],
  ])("marks %j, top %i, %s → %j", (lines, top, direction, want) => {
    expect(promptJumpTarget(lines, top, direction)).toBe(want);
  });
});

describe("endState", () => {
  it.each<[string | undefined, string]>([
    ["0", "ok"],
    [undefined, "ok"],
    ["", "fail"],
    ["1", "fail"],
    ["130", "fail"],
    ["00", "fail"],
  ])("status %j → %s", (status, want) => {
    expect(endState(status)).toBe(want);
  });
});

/** A widget stand-in: markers on the cursor line, decorations rendered at once into plain objects. */
function fakeTerminal() {
  let cursorLine = 0;
  const disposers: (() => void)[] = [];
  const elements: { dataset: Record<string, string>; classList: { add(c: string): void }; classes: string[] }[] = [];
  const term: MarkTerminal = {
    registerMarker: () => {
      const marker = { line: cursorLine, onDispose: (cb: () => void) => disposers.push(cb) } as unknown as IMarker;
      return marker;
    },
    registerDecoration: () => ({
      onRender: (cb: (el: HTMLElement) => void) => {
        const classes: string[] = [];
        const el = { dataset: {}, classList: { add: (c: string) => classes.push(c) }, classes };
        elements.push(el);
        cb(el as unknown as HTMLElement);
      },
    }) as unknown as IDecoration,
    viewportTop: () => 0,
    cursorRow: () => cursorLine,
    scrollToLine: () => {},
    scrollToBottom: () => {},
  };
  return { term, elements, disposers, setLine: (n: number) => (cursorLine = n) };
}

describe("CommandMarks", () => {
  it("colours each prompt by its command's end and leaves an empty Enter grey", () => {
    const f = fakeTerminal();
    const marks = new CommandMarks(f.term);
    const states = () => f.elements.map((e) => e.dataset.state);
    // the first prompt's D comes before any prompt exists
    marks.report("D");
    marks.report("A");
    expect(f.elements[0].classes).toEqual(["torvo-cmd-mark"]);
    marks.report("C");
    marks.report("D;1"); // false
    marks.report("A");
    marks.report("C");
    marks.report("D;0"); // true
    marks.report("A");
    marks.report("D;0"); // empty Enter: no C since the prompt
    marks.report("A");
    expect(states()).toEqual(["fail", "ok", "idle", "idle"]);
  });

  it("finishes every prompt when the shell never reports command starts", () => {
    const f = fakeTerminal();
    const marks = new CommandMarks(f.term);
    marks.report("A");
    marks.report("D;130");
    marks.report("A");
    marks.report("D");
    expect(f.elements.map((e) => e.dataset.state)).toEqual(["fail", "ok"]);
  });

  it("forgets marks whose line left the buffer and ignores unknown kinds", () => {
    const f = fakeTerminal();
    const marks = new CommandMarks(f.term);
    marks.report("A");
    f.setLine(5);
    marks.report("A");
    marks.report("B");
    marks.report("P;k=i");
    expect(marks.marks).toHaveLength(2);
    f.disposers[0]();
    expect(marks.marks.map((m) => m.marker.line)).toEqual([5]);
  });
});
