import { describe, expect, it } from "vitest";
import { AlternateScroll, arrowKeys } from "./alternateScroll";

describe("alternate screen wheel", () => {
  it("moves as many lines per notch as the normal screen, carrying fractions", () => {
    const s = new AlternateScroll();
    // 40-pixel notches over 17-pixel rows: 2.35 lines each.
    expect([40, 40, 40, 40].map((px) => s.lines(px, 17))).toEqual([2, 2, 3, 2]);
    // Three 16-pixel lines of a line-mode notch over 16-pixel rows.
    expect(new AlternateScroll().lines(48, 16)).toBe(3);
  });

  it("starts afresh when the wheel turns back, and ignores nonsense sizes", () => {
    const s = new AlternateScroll();
    expect(s.lines(38, 20)).toBe(1); // 0.9 left over downward
    expect(s.lines(-20, 20)).toBe(-1); // a whole notch up moves a line, not -1 + 0.9
    expect(s.lines(-10, 20)).toBe(0);
    expect(s.lines(40, 0)).toBe(0);
    expect(s.lines(0, 20)).toBe(0);
  });

  it.each([
    [3, false, "\x1B[B\x1B[B\x1B[B"],
    [-2, false, "\x1B[A\x1B[A"],
    [-1, true, "\x1BOA"],
    [0, true, ""],
  ])("%d lines (application cursor %s) → %j", (lines, app, want) => {
    expect(arrowKeys(lines, app)).toBe(want);
  });
});
