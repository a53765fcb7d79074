// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import { Terminal } from "@xterm/xterm";
import { LibcWidths, useLibcWidths } from "./libcWidths";

/** How far the cursor moves over `text` written after one plain character. */
async function advance(text: string): Promise<number> {
  const term = new Terminal({ allowProposedApi: true });
  useLibcWidths(term);
  await new Promise<void>((done) => term.write("x" + text, done));
  return term.buffer.active.cursorX - 1;
}

describe("character widths", () => {
  // Widths from glibc's wcswidth; the end-to-end test checks the whole table against it.
  it.each([
    ["grinning face", "😀", 2],
    ["rocket", "🚀", 2],
    ["check mark button", "✅", 2],
    ["zero-width space", "\u200b", 0],
    ["word joiner", "\u2060", 0],
    ["thumbs up with a skin tone", "👍🏽", 4],
    ["family joined by ZWJ", "👨\u200d👩\u200d👧", 6],
    ["ideographs", "漢字", 4],
    ["combining acute accent", "e\u0301", 1],
    ["halfwidth katakana", "ｱ", 1],
    ["fullwidth letter", "Ａ", 2],
    ["emoji newer than Unicode 11", "🥲", 2],
    ["yijing hexagram", "\u4dc0", 2],
    ["Arabic number sign", "\u0600", 1],
    ["heavy check mark (text style)", "✓", 1],
  ])("%s", async (_name, text, want) => {
    expect(await advance(text)).toBe(want);
  });

  it("a zero-width character after a wide one joins it and keeps its width", () => {
    const w = new LibcWidths();
    const wide = w.charProperties(0x1f600, 0);
    const joined = w.charProperties(0xfe0f, wide);
    expect([joined & 1, (joined >> 1) & 3]).toEqual([1, 2]);
  });

  it("the fast paths give the plain definition's width for every code point", () => {
    const w = new LibcWidths();
    const wrong: string[] = [];
    for (let cp = 0; cp <= 0x3ffff && wrong.length < 5; cp++) {
      if (w.wcwidth(cp) !== w.correctedWidth(cp)) wrong.push(cp.toString(16));
    }
    expect(wrong).toEqual([]);
  });
});
