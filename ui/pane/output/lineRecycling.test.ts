// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import { Terminal } from "@xterm/xterm";
import { keepEmptyLineTables } from "./lineRecycling";

type Tables = { _combined: object; _extendedAttrs: object };


function widget() {
  const term = new Terminal({ cols: 20, rows: 3, scrollback: 4, allowProposedApi: true });
  expect(keepEmptyLineTables(term)).toBe(true);
  const write = (s: string) => new Promise<void>((done) => term.write(s, done));
  const text = () => {
    const b = term.buffer.active;
    return Array.from({ length: b.length }, (_, i) => b.getLine(i)!.translateToString(true));
  };
  const lineTables = (i: number) => (term as unknown as { _core: { buffer: { lines: { get(i: number): Tables } } } })._core.buffer.lines.get(i);
  return { term, write, text, lineTables };
}

describe("recycled buffer lines", () => {
  it("keep their empty side tables once the scrollback is full", async () => {
    const { write, lineTables } = widget();
    await write(Array.from({ length: 7 }, (_, i) => `fill ${i}`).join("\r\n"));
    const before = Array.from({ length: 7 }, (_, i) => lineTables(i)._combined);
    await write("\r\nmore 1\r\nmore 2\r\nmore 3");
    // Every line object was reused for a new line; none got a new table.
    const after = new Set(Array.from({ length: 7 }, (_, i) => lineTables(i)._combined));
    expect(before.every((t) => after.has(t))).toBe(true);
  });

  it.each([
    ["combining characters", "e\u0301 and a\u0308", "e\u0301 and a\u0308", "_combined"],
    ["emoji with a variation selector", "\u2764\ufe0f ok", "\u2764\ufe0f ok", "_combined"],
    ["curly underline (an extended attribute)", "\x1b[4:3mwavy\x1b[0m", "wavy", "_extendedAttrs"],
  ] as const)("hold %s through recycling, and lines after them stay plain", async (_name, input, shown, table) => {
    const { term, write, text, lineTables } = widget();
    await write(Array.from({ length: 8 }, (_, i) => `old ${i}`).join("\r\n"));
    for (let round = 0; round < 3; round++) {
      await write(`\r\n${input}\r\nplain ${round}\r\nplain ${round}b`);
      expect(text().slice(-3)).toEqual([shown, `plain ${round}`, `plain ${round}b`]);
      const last = term.buffer.active.length - 1;
      expect(Object.keys(lineTables(last - 2)[table]).length).toBeGreaterThan(0);
      for (const i of [last - 1, last]) {
        expect(Object.keys(lineTables(i)._combined)).toEqual([]);
        expect(Object.keys(lineTables(i)._extendedAttrs)).toEqual([]);
      }
    }
  });

  it("blank a line with combining characters to a plain one", async () => {
    const { write, text } = widget();
    await write("e\u0301e\u0301e\u0301\x1b[2K\x1b[1Gplain");
    expect(text()[0]).toBe("plain");
  });
});
