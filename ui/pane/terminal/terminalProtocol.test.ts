// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import { Terminal, type ITheme } from "@xterm/xterm";
import { installTerminalProtocol } from "./terminalProtocol";
import { reportedPosition } from "./cursorReport";
import { withTerminator } from "./colourReplies";

const THEME: ITheme = { background: "#000000", foreground: "#ffffff" };

function widget() {
  const term = new Terminal({ cols: 80, rows: 24, allowProposedApi: true });
  const replies: string[] = [];
  term.onData((d) => replies.push(d));
  const shown: ITheme[] = [];
  const protocol = installTerminalProtocol(term, THEME, (t) => shown.push(t));
  const write = (s: string) => new Promise<void>((done) => term.write(s, done));
  return { term, replies, shown, protocol, write };
}

const cell = (term: Terminal, row: number, col: number) => term.buffer.active.getLine(row)!.getCell(col)!;

describe("terminal answers", () => {
  it.each([
    ["cursor report in the pending-wrap state", "\x1b[6;1H" + "x".repeat(80) + "\x1b[6n", "\x1b[6;80R"],
    ["private cursor report in the pending-wrap state", "\x1b[6;1H" + "x".repeat(80) + "\x1b[?6n", "\x1b[?6;80R"],
    ["cursor report relative to the region in origin mode", "\x1b[4;18r\x1b[?6h\x1b[5;1H\x1b[6n", "\x1b[5;1R"],
    ["plain cursor report", "\x1b[3;7H\x1b[6n", "\x1b[3;7R"],
    ["status report still answered by the widget", "\x1b[5n", "\x1b[0n"],
    ["reverse video reported reset", "\x1b[?5$p", "\x1b[?5;2$y"],
    ["reverse video reported set", "\x1b[?5h\x1b[?5$p", "\x1b[?5;1$y"],
    ["column mode permanently reset", "\x1b[?3$p", "\x1b[?3;4$y"],
    ["other modes still answered by the widget", "\x1b[?7$p", "\x1b[?7;1$y"],
    ["tertiary device attributes", "\x1b[=c", "\x1bP!|00000000\x1b\\"],
    ["cursor style follows DECSCUSR (steady bar)", "\x1b[6 q\x1bP$q q\x1b\\", "\x1bP1$r6 q\x1b\\"],
    ["cursor style follows DECSCUSR (blinking underline)", "\x1b[3 q\x1bP$q q\x1b\\", "\x1bP1$r3 q\x1b\\"],
    ["graphic rendition: bold, underline, palette colours", "\x1b[0;1;4;31;48;5;17m\x1bP$qm\x1b\\", "\x1bP1$r0;1;4;31;48;5;17m\x1b\\"],
    ["graphic rendition: plain after a reset", "\x1b[1;7m\x1b[m\x1bP$qm\x1b\\", "\x1bP1$r0m\x1b\\"],
    [
      "graphic rendition: every flag, bright and true colours, curly coloured underline",
      "\x1b[1;2;3;4:3;5;7;8;9;53;96;48;2;1;2;3;58;5;200m\x1bP$qm\x1b\\",
      "\x1bP1$r0;1;2;3;4:3;5;7;8;9;53;96;48;2;1;2;3;58;5;200m\x1b\\",
    ],
    ["graphic rendition: a 256-colour foreground below 16 stays one", "\x1b[38;5;9;104m\x1bP$qm\x1b\\", "\x1bP1$r0;38;5;9;104m\x1b\\"],
    ["text-area size in characters", "\x1b[18t", "\x1b[8;24;80t"],
    ["title report stays off", "\x1b]2;secret\x07\x1b[21t\x1b[5n", "\x1b[0n"],
  ])("%s", async (_name, input, want) => {
    const w = widget();
    w.term.options.windowOptions = { getWinSizeChars: true };
    await w.write(input);
    expect(w.replies.join("")).toBe(want);
  });

  it.each([
    ["BEL", "\x07"],
    ["ST", "\x1b\\"],
  ])("colour replies end with the query's terminator (%s), in order with later answers", async (_name, end) => {
    // A widget without a screen does not answer colour queries; stand in for its answer (ST-ended).
    const term = new Terminal({ cols: 80, rows: 24, allowProposedApi: true });
    for (const id of [10, 11]) {
      term.parser.registerOscHandler(id, () => {
        term.input(`\x1b]${id};rgb:ffff/ffff/ffff\x1b\\`, false);
        return true;
      });
    }
    const replies: string[] = [];
    term.onData((d) => replies.push(d));
    installTerminalProtocol(term, THEME, () => {});
    await new Promise<void>((done) => term.write(`\x1b]11;?${end}\x1b]10;?${end}\x1b[5n`, done));
    expect(replies.join("")).toBe(`\x1b]11;rgb:ffff/ffff/ffff${end}\x1b]10;rgb:ffff/ffff/ffff${end}\x1b[0n`);
  });

  it("keeps underline across save and restore of the cursor", async () => {
    const w = widget();
    await w.write("\x1b[4mAB\x1b7\x1b[mC\x1b8DE");
    const underlined = [0, 1, 2, 3].map((c) => cell(w.term, 0, c).isUnderline() !== 0);
    expect([cell(w.term, 0, 2).getChars(), cell(w.term, 0, 3).getChars()]).toEqual(["D", "E"]);
    expect(underlined).toEqual([true, true, true, true]);
  });

  it("fills rows scrolled down with the current background", async () => {
    const w = widget();
    await w.write("top\x1b[44m\x1b[2T\x1b[m");
    for (const row of [0, 1]) expect(cell(w.term, row, 5).getBgColor(), `row ${row}`).toBe(4);
    expect(cell(w.term, 2, 0).getChars()).toBe("t");
  });

  it("draws 0x5F of the line-drawing set as a blank", async () => {
    const w = widget();
    await w.write("\x1b(0_q\x1b(B_");
    expect(w.term.buffer.active.getLine(0)!.translateToString(true)).toBe(" \u2500_");
  });

  it("reverse video swaps the colours while set and ends with a full reset", async () => {
    const w = widget();
    await w.write("\x1b[?5h");
    expect(w.shown.at(-1)).toMatchObject({ background: "#ffffff", foreground: "#000000" });
    w.protocol.setTheme({ background: "#111111", foreground: "#eeeeee" });
    expect(w.shown.at(-1)).toMatchObject({ background: "#eeeeee", foreground: "#111111" });
    await w.write("\x1b[?5l");
    expect(w.shown.at(-1)).toMatchObject({ background: "#111111", foreground: "#eeeeee" });
    await w.write("\x1b[?5h\x1bc");
    expect(w.protocol.reversed).toBe(false);
  });

  it("column mode clears, homes and resets the region but keeps the width", async () => {
    const w = widget();
    await w.write("one\r\ntwo\x1b[3;10r\x1b[5;5H\x1b[?3h");
    expect(w.term.cols).toBe(80);
    expect([w.term.buffer.active.cursorX, w.term.buffer.active.cursorY]).toEqual([0, 0]);
    expect(w.term.buffer.active.getLine(0)!.translateToString(true)).toBe("");
    await w.write("\x1b[24;1H\r\n\x1b[6n");
    expect(w.replies.join("")).toBe("\x1b[24;1R"); // the whole screen scrolled: no region left
  });
});

describe("writeUnanswered", () => {
  // A replayed vim start-up: device attributes, a mode report, a cursor report, a colour query,
  // the tertiary attributes, the cursor style and the text-area size.
  const QUERIES = "\x1b[c\x1b[>c\x1b[?2004$p\x1b[6n\x1b]11;?\x07\x1b[=c\x1bP$q q\x1b\\\x1b[18t";

  it("draws the replay, answers none of its queries, and answers the output after it", async () => {
    const w = widget();
    w.term.options.windowOptions = { getWinSizeChars: true };
    const parsed = new Promise<void>((done) => w.term.write("", done));
    w.protocol.writeUnanswered("replayed" + QUERIES);
    w.term.input("typed", true);
    await parsed;
    await w.write("\x1b[5n\x1b[>c");
    expect(w.term.buffer.active.getLine(0)!.translateToString(true)).toBe("replayed");
    expect(w.replies).toEqual(["typed", "\x1b[0n", "\x1b[>0;276;0c"]);
  });

  it("leaves answers on once the widget is disposed of", async () => {
    const w = widget();
    w.protocol.dispose();
    await w.write("\x1b[5n");
    expect(w.replies).toEqual(["\x1b[0n"]);
  });
});

describe("reportedPosition", () => {
  it.each([
    [{ x: 80, y: 5, cols: 80, originMode: false, scrollTop: 0 }, { row: 6, col: 80 }],
    [{ x: 0, y: 7, cols: 80, originMode: true, scrollTop: 3 }, { row: 5, col: 1 }],
    [{ x: 10, y: 7, cols: 80, originMode: false, scrollTop: 3 }, { row: 8, col: 11 }],
  ])("%o", (state, want) => expect(reportedPosition(state)).toEqual(want));
});

describe("withTerminator", () => {
  it("rewrites only colour replies", () => {
    expect(withTerminator("\x1b]11;rgb:0000/0000/0000\x1b\\", "\x07")).toBe("\x1b]11;rgb:0000/0000/0000\x07");
    expect(withTerminator("\x1bP1$r6 q\x1b\\", "\x07")).toBe("\x1bP1$r6 q\x1b\\");
  });
});
