// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import { Terminal } from "@xterm/xterm";
import { installTerminalProtocol } from "./terminalProtocol";
import { installPrintedTabs } from "./printedTabs";
import { widgetInternals } from "./widgetInternals";

function widget(rows = 5) {
  const term = new Terminal({ cols: 20, rows, scrollback: 100, allowProposedApi: true });
  const protocol = installTerminalProtocol(term, {}, () => {});
  const write = (s: string) => new Promise<void>((done) => term.write(s, done));
  return { term, protocol, write };
}

const lines = (term: Terminal) => {
  const out: string[] = [];
  for (let y = 0; y < term.buffer.active.length; y++) out.push(term.buffer.active.getLine(y)!.translateToString(true));
  return out;
};

describe("erasing the whole screen", () => {
  it("moves the written rows into the scrollback and keeps the cursor", async () => {
    const { term, write } = widget();
    await write("one\r\ntwo\r\nthree\x1b[2J");
    expect(lines(term)).toEqual(["one", "two", "three", "", "", "", "", ""]);
    expect(term.buffer.active.baseY).toBe(3);
    expect([term.buffer.active.cursorX, term.buffer.active.cursorY]).toEqual([5, 2]);
  });

  it.each([
    ["Ctrl+L: home then erase", "\x1b[H\x1b[2J", ["a", "b", "", "", "", "", ""]],
    ["clear: erase then drop the scrollback", "\x1b[H\x1b[2J\x1b[3J", ["", "", "", "", ""]],
    ["erase below the cursor keeps nothing", "\x1b[H\x1b[J", ["", "", "", "", ""]],
    ["a blank screen adds nothing", "\x1b[2J\x1b[2J", ["a", "b", "", "", "", "", ""]],
  ])("%s", async (_name, seq, expected) => {
    const { term, write } = widget();
    await write("a\r\nb" + seq);
    expect(lines(term)).toEqual(expected);
  });

  it("keeps the rows under a scroll region and leaves the region as it was", async () => {
    const { term, write } = widget();
    await write("a\r\nb\r\nc\r\nd\x1b[2;4r\x1b[2J\x1b[Hx\r\ny\r\nz\r\nw\r\nv");
    // The region (rows 2 to 4) still scrolls in place: "x" stays on top.
    expect(lines(term)).toEqual(["a", "b", "c", "d", "x", "z", "w", "v", ""]);
  });

  it("does not touch the alternate screen", async () => {
    const { term, write } = widget();
    await write("\x1b[?1049hfull\x1b[2J");
    expect(term.buffer.active.type).toBe("alternate");
    expect(term.buffer.active.length).toBe(5);
    await write("\x1b[?1049l");
    expect(term.buffer.normal.baseY).toBe(0);
  });
});

describe("copied text keeps printed tabs", () => {
  function tabbed() {
    const term = new Terminal({ cols: 20, rows: 5, scrollback: 100, allowProposedApi: true });
    const tabs = installPrintedTabs(term, widgetInternals(term)!);
    const write = (s: string) => new Promise<void>((done) => term.write(s, done));
    const text = (x1: number, y1: number, x2: number, y2: number) => tabs.rangeText({ start: { x: x1, y: y1 }, end: { x: x2, y: y2 } });
    return { term, tabs, write, text };
  }

  it.each([
    ["a tab between words", "a\tb", [0, 10], "a\tb"],
    ["two tabs", "a\tb\tc", [0, 20], "a\tb\tc"],
    ["a trailing tab", "ab\t\r\n", [0, 20], "ab\t"],
    // null: no tab to give back, the widget's own copy stands.
    ["a tab's gap only partly selected", "a\tb", [3, 10], null],
    ["a tab's gap cut by the selection's end", "a\tb", [0, 4], null],
    ["the gap written over later", "a\tb\r\x1b[2Cz", [0, 10], null],
    ["a tab over text already there", "abcdefghij\r\x1b[3Dy\tb", [0, 10], null],
    ["a tab at the right margin", "x".repeat(19) + "\t\tb", [0, 20], null],
    ["a tab after a wide character", "\u4e00\tb", [0, 10], "\u4e00\tb"],
  ])("%s", async (_name, output, [from, to], expected) => {
    const { write, text } = tabbed();
    await write(output);
    expect(text(from, 0, to, 0)).toBe(expected);
  });

  it("leaves rows without tabs to the widget's own copy", async () => {
    const { write, text } = tabbed();
    await write("a   b\r\nc\td");
    expect(text(0, 0, 20, 0)).toBeNull();
    expect(text(0, 0, 20, 1)).toBe("a   b\nc\td");
  });

  it("keeps tabs on lines gone into the scrollback and joins wrapped rows", async () => {
    const { term, write, text } = tabbed();
    await write("x\ty\r\n" + "z".repeat(10) + "\tabcdefgh\r\n\r\n\r\n\r\n\r\n");
    expect(term.buffer.active.baseY).toBeGreaterThan(0);
    expect(text(0, 0, 20, 2)).toBe("x\ty\n" + "z".repeat(10) + "\tabcdefgh");
  });

  it("stops marking once removed", async () => {
    const { tabs, write, text } = tabbed();
    tabs.dispose();
    await write("a\tb");
    expect(text(0, 0, 10, 0)).toBeNull();
  });
});
