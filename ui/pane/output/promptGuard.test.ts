// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import { Terminal } from "@xterm/xterm";
import { PROMPT_GUARD, PromptMarkGuard, installGuardGate } from "./promptGuard";

const G = PROMPT_GUARD;
const bytes = (s: string) => new TextEncoder().encode(s);
const text = (b: Uint8Array) => new TextDecoder().decode(b);

describe("PromptMarkGuard", () => {
  it.each([
    ["plain output", "ls\r\nfile\r\n", "ls\r\nfile\r\n"],
    ["a mark ended by BEL", "x\x1B]133;A\x07$ ", `x${G}\x1B]133;A\x07$ `],
    ["a mark ended by ST", "\x1B]133;A\x1B\\$ ", `${G}\x1B]133;A\x1B\\$ `],
    ["a mark with options", "\x1B]133;A;aid=1\x07", `${G}\x1B]133;A;aid=1\x07`],
    ["a command end, with and without status", "\x1B]133;D;137\x07\x1B]133;D\x07", `${G}\x1B]133;D;137\x07${G}\x1B]133;D\x07`],
    ["the other marks", "\x1B]133;C\x07\x1B]133;B\x07\x1B]133;P;k=i\x07", "\x1B]133;C\x07\x1B]133;B\x07\x1B]133;P;k=i\x07"],
    ["a longer kind", "\x1B]133;AB\x07\x1B]133;DA\x07", "\x1B]133;AB\x07\x1B]133;DA\x07"],
    ["another OSC", "\x1B]1337;A\x07\x1B]7;file://h/tmp\x07", "\x1B]1337;A\x07\x1B]7;file://h/tmp\x07"],
    ["every mark of a chunk", "\x1B]133;A\x07a\r\n\x1B]133;A\x07b", `${G}\x1B]133;A\x07a\r\n${G}\x1B]133;A\x07b`],
  ])("%s", (_name, input, want) => {
    expect(new PromptMarkGuard().pass(input)).toBe(want);
    expect(text(new PromptMarkGuard().pass(bytes(input)))).toBe(want);
  });

  it("guards a mark cut anywhere between two chunks, holding back only the cut escape sequence", () => {
    const whole = "out\x1B[0m\x1B]133;D;0\x07\x1B]133;A\x07$ ";
    const want = new PromptMarkGuard().pass(whole);
    for (let cut = 0; cut <= whole.length; cut++) {
      for (const asBytes of [false, true]) {
        const g = new PromptMarkGuard();
        const [a, b] = [whole.slice(0, cut), whole.slice(cut)];
        const got = asBytes ? text(g.pass(bytes(a))) + text(g.pass(bytes(b))) : g.pass(a) + g.pass(b);
        expect(got, `cut at ${cut}${asBytes ? " (bytes)" : ""}`).toBe(want);
      }
    }
    // Only a possible mark is held back; anything else is written at once.
    expect(new PromptMarkGuard().pass("abc\x1B]13")).toBe("abc");
    expect(new PromptMarkGuard().pass("abc\x1B]7")).toBe("abc\x1B]7");
  });
});

/** A real widget (never opened) with the gate installed, and the screen every OSC 133 A and D is parsed on. */
function widget() {
  const term = new Terminal({ cols: 20, rows: 6, allowProposedApi: true });
  installGuardGate(term.parser, () => term.buffer.active.type === "alternate");
  const marksSeenOn: string[] = [];
  term.parser.registerOscHandler(133, (data) => {
    if (data.startsWith("A") || data.startsWith("D")) marksSeenOn.push(`${data}:${term.buffer.active.type}`);
    return true;
  });
  const guard = new PromptMarkGuard();
  const write = (data: string, guarded = false) =>
    new Promise<void>((resolve) => term.write(guarded ? guard.pass(data) : data, resolve));
  const row = (y: number) => term.buffer.active.getLine(y)?.translateToString(true) ?? "";
  return { term, write, row, marksSeenOn };
}

describe("the guard in a real widget", () => {
  it("a prompt after a killed full-screen program is drawn on the normal screen, with mouse reporting off", async () => {
    const w = widget();
    await w.write("$ vim\r\n");
    await w.write("\x1B[?1049h\x1B[?1000h\x1B[?1006h\x1B[?1004h\x1B[?25l\x1B[Hvim's screen");
    await w.write("Killed\r\n\x1B]133;D;137\x07\x1B]133;A\x07$ ", true);
    expect(w.term.buffer.active.type).toBe("normal");
    expect(w.term.modes.mouseTrackingMode).toBe("none");
    expect(w.term.modes.sendFocusMode).toBe(false);
    // handlers of the marks see the prompt's own screen, so the exit status reaches its mark
    expect(w.marksSeenOn).toEqual(["D;137:normal", "A:normal"]);
    expect([w.row(0), w.row(1)]).toEqual(["$ vim", "$ "]); // where the program took over
    expect(w.term.buffer.active.cursorX).toBe(2);
  });

  it("an ordinary prompt is left exactly as the shell draws it", async () => {
    const w = widget();
    // A saved cursor elsewhere and mouse reporting from a program that does not use the alternate screen.
    await w.write("\x1B7$ prog\r\n\x1B[?1000h\x1B[?25l");
    await w.write("output\r\n\x1B]133;D;0\x07\x1B]133;A\x07$ ", true);
    expect(w.term.buffer.active.type).toBe("normal");
    expect(w.term.modes.mouseTrackingMode).toBe("vt200");
    expect(w.marksSeenOn).toEqual(["D;0:normal", "A:normal"]);
    expect([w.row(0), w.row(1), w.row(2)]).toEqual(["$ prog", "output", "$ "]);
    expect([w.term.buffer.active.cursorX, w.term.buffer.active.cursorY]).toEqual([2, 2]);
  });

  it("a program's own mode changes pass untouched", async () => {
    const w = widget();
    await w.write("\x1B[?1049h\x1B[?1000h");
    expect(w.term.buffer.active.type).toBe("alternate");
    await w.write("\x1B[?1000l\x1B[?1049l");
    expect(w.term.buffer.active.type).toBe("normal");
    expect(w.term.modes.mouseTrackingMode).toBe("none");
  });
});
