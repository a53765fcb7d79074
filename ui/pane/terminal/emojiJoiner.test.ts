import { describe, expect, it } from "vitest";
import { emojiSequences } from "./emojiJoiner";

describe("emojiSequences", () => {
  it.each([
    ["a skin tone", "a👍🏽b", [[1, 5]]],
    ["a ZWJ family", "👨\u200d👩\u200d👧!", [[0, 8]]],
    ["a keycap", "x1\ufe0f\u20e3", [[1, 4]]],
    ["two sequences", "👍🏽 👋🏿", [[0, 4], [5, 9]]],
    ["single emoji stay as they are", "😀 🚀 ✅", []],
    ["an emoji with its presentation selector only", "❤\ufe0f", []],
    ["plain text", "-> != ===", []],
  ])("%s", (_name, text, want) => {
    expect(emojiSequences(text)).toEqual(want);
  });
});
