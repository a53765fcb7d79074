import { describe, expect, it } from "vitest";
import { filterPaste, runsLines, previewLines } from "./pasteFilter";

describe("filterPaste", () => {
  it.each<[string, string, string]>([
    ["an end marker cannot end the paste early", "echo harmless \x1B[201~\ntouch FILE", "echo harmless \ntouch FILE"],
    ["start markers and 8-bit markers go too", "\x1B[200~a\x9B201~b\x9B200~", "ab"],
    ["ESC, ^C, ^D, ^Z, DEL, NUL and backspace go", "a\x1Bb\x03c\x04\x1A\x7Fd\x00\x08e", "abcde"],
    ["C1 controls go", "x\x85y\x9Dz\x90", "xyz"],
    ["a marker split by a control leaves only printable text", "\x1B[20\x001~rm", "[201~rm"],
    ["tab and line ends stay", "a\tb\r\nc\nd\re", "a\tb\r\nc\nd\re"],
    ["printable text beyond ASCII stays", "héllo 世界 😀 \u00A0", "héllo 世界 😀 \u00A0"],
    ["text of controls only becomes empty", "\x1B\x03", ""],
  ])("%s", (_name, input, want) => {
    expect(filterPaste(input)).toBe(want);
  });
});

describe("runsLines", () => {
  it.each<[string, boolean]>([
    ["ls", false],
    ["ls\n", true],
    ["ls\r\n\r\n", true],
    ["ls\nrm x", true],
    ["ls\rrm x", true],
    ["ls\n\nrm", true],
  ])("%j → %s", (text, want) => {
    expect(runsLines(text)).toBe(want);
  });
});

describe("previewLines", () => {
  it("shows the first lines, shortens long ones and counts the rest", () => {
    const text = ["a", "b".repeat(130), "c", "d", "e", "f", "g", ""].join("\n");
    const { lines, more } = previewLines(text);
    expect(lines).toEqual(["a", "b".repeat(120) + "…", "c", "d", "e"]);
    expect(more).toBe(2);
  });
});
