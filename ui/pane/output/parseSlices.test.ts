import { describe, expect, it } from "vitest";
import { parseSlices, PARSE_SLICE_UNITS } from "./parseSlices";

describe("parseSlices", () => {
  it("leaves small output whole and cuts a large event into slices no longer than the cap", () => {
    expect(parseSlices("echo")).toEqual(["echo"]);
    const big = "x".repeat(PARSE_SLICE_UNITS * 3 + 5);
    const slices = parseSlices(big);
    expect(slices.map((s) => s.length)).toEqual([PARSE_SLICE_UNITS, PARSE_SLICE_UNITS, PARSE_SLICE_UNITS, 5]);
    expect(slices.join("")).toBe(big);
  });

  it("never separates the halves of a surrogate pair", () => {
    const text = "ab😀cd😀";
    for (let max = 2; max <= 5; max++) {
      const slices = parseSlices(text, max);
      expect(slices.join("")).toBe(text);
      for (const s of slices) {
        expect(s.length).toBeLessThanOrEqual(max);
        expect(/^[\uDC00-\uDFFF]|[\uD800-\uDBFF]$/.test(s)).toBe(false);
      }
    }
  });
});
