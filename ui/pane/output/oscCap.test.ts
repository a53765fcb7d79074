import { describe, expect, it } from "vitest";
import { MAX_OSC52_CHARS, MAX_OSC_CHARS, OscCap } from "./oscCap";
import { MAX_OSC1337_CHARS } from "../images/imageLimits";

const cap = (chunks: string[], limit = 5) => {
  const c = new OscCap(limit, 10);
  return chunks.map((s) => c.pass(s)).join("");
};

describe("OscCap", () => {
  it.each([
    ["plain text passes untouched", ["hello \x1b[31mred\x1b[0m"], "hello \x1b[31mred\x1b[0m"],
    ["a short title passes", ["\x1b]0;abc\x07x"], "\x1b]0;abc\x07x"],
    ["a long title is cut, its BEL kept", ["\x1b]0;abcdefgh\x07x"], "\x1b]0;abc\x07x"],
    ["ended by ESC \\", ["\x1b]2;abcdefgh\x1b\\x"], "\x1b]2;abc\x1b\\x"],
    ["cut across chunks", ["\x1b]0;ab", "cdef", "gh\x07", "tail"], "\x1b]0;abc\x07tail"],
    ["ESC and ] in separate chunks", ["a\x1b", "]0;abcdefgh\x07b"], "a\x1b]0;abc\x07b"],
    ["CAN aborts the string", ["\x1b]0;abcdefgh\x18after"], "\x1b]0;abc\x18after"],
    ["text after the string is never cut", ["\x1b]7;x\x07" + "y".repeat(20)], "\x1b]7;x\x07" + "y".repeat(20)],
    ["each string has its own budget", ["\x1b]0;abcdefg\x07\x1b]0;hijklmn\x07"], "\x1b]0;abc\x07\x1b]0;hij\x07"],
    ["a CSI is no OSC", ["\x1b[1;2;3;4;5;6;7m"], "\x1b[1;2;3;4;5;6;7m"],
    // Anything but a title would mean something else cut short: it is aborted, and its rest goes.
    ["a long directory is aborted, BEL and all", ["\x1b]7;abcdefgh\x07after"], "\x1b]7;abc\x18after"],
    ["a long link is aborted, ESC \\ and all", ["\x1b]8;;abcdefgh\x1b\\x"], "\x1b]8;;ab\x18x"],
    ["aborted across chunks", ["\x1b]7;abcd", "efgh", "ij\x07", "tail"], "\x1b]7;abc\x18tail"],
    ["the ESC of an aborted string's terminator arrives alone", ["\x1b]7;abcdefgh\x1b", "\\x"], "\x1b]7;abc\x18x"],
    ["an ESC that starts a new sequence survives the abort", ["\x1b]7;abcdefgh\x1b", "[31mX"], "\x1b]7;abc\x18\x1b[31mX"],
    ["a clipboard write has its own, larger budget", ["\x1b]52;c;aGk=\x07"], "\x1b]52;c;aGk=\x07"],
    ["a clipboard write past it is aborted, never cut", ["\x1b]52;c;aGVsbG8=\x07z"], "\x1b]52;c;aGVsb\x18z"],
  ])("%s", (_what, chunks, expected) => {
    expect(cap(chunks)).toBe(expected);
  });

  it("keeps 4096 characters of a 1 MiB title, in chunks", () => {
    const c = new OscCap();
    const big = "t".repeat(1 << 20);
    const out = c.pass("\x1b]0;" + big.slice(0, 300000)) + c.pass(big.slice(300000)) + c.pass("\x07$ ");
    expect(out).toBe("\x1b]0;" + "t".repeat(4096 - 2) + "\x07$ ");
  });

  it("lets an inline image through whole only while images are on, and aborts one past its own cap", () => {
    let images = true;
    const c = new OscCap(MAX_OSC_CHARS, MAX_OSC52_CHARS, () => images);
    const image = "\x1b]1337;File=inline=1;size=30000:" + "A".repeat(40000) + "\x07$ ";
    expect(c.pass(image.slice(0, 20000)) + c.pass(image.slice(20000))).toBe(image);
    const huge = "\x1b]1337;File=inline=1:" + "A".repeat(MAX_OSC1337_CHARS) + "\x07$ ";
    expect(c.pass(huge)).toBe(huge.slice(0, 2 + MAX_OSC1337_CHARS) + "\x18$ ");
    images = false;
    expect(c.pass(image)).toBe(image.slice(0, 2 + MAX_OSC_CHARS) + "\x18$ ");
  });
});
