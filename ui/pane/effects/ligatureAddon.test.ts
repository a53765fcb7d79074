import { describe, expect, it } from "vitest";
import fc from "fast-check";
import { LIGATURES, ligatureJoiner } from "./ligatureAddon";

const join = ligatureJoiner();

/** The plain definition: at each position the longest sequence that starts there. */
function reference(text: string): [number, number][] {
  const sorted = [...LIGATURES].sort((a, b) => b.length - a.length);
  const ranges: [number, number][] = [];
  for (let i = 0; i < text.length; i++) {
    const hit = sorted.find((s) => text.startsWith(s, i));
    if (hit) {
      ranges.push([i, i + hit.length]);
      i += hit.length - 1;
    }
  }
  return ranges;
}

describe("ligatureJoiner", () => {
  it.each([
    ["plain text", "ls -la /tmp", []],
    ["an arrow between words", "a -> b", [[2, 4]]],
    ["the longest sequence wins", "x ===> y", [[2, 6]]],
    ["the longest of a comment opener", "<!--- x", [[0, 5]]],
    ["neighbours join separately", "->->", [[0, 2], [2, 4]]],
    ["a lone opener at the end", "a <", []],
    ["a lone '=' is no ligature", "a=b", []],
  ] as [string, string, [number, number][]][])("%s", (_name, text, ranges) => {
    expect(join(text)).toEqual(ranges);
  });

  it("agrees with the plain definition on any text made of ligature characters", () => {
    const chars = [..."<>-=!:/~*+|ab "];
    fc.assert(
      fc.property(fc.array(fc.constantFrom(...chars), { maxLength: 40 }), (cs) => {
        const text = cs.join("");
        expect(join(text)).toEqual(reference(text));
      }),
    );
  });
});
