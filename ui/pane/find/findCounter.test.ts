import { describe, expect, it } from "vitest";
import { COUNTER_COLOUR, counterView, NO_MATCH_COLOUR } from "./findCounter";

describe("counterView", () => {
  it.each<[number, number, string, string, string | null]>([
    [2, 17, "abc", "3/17", COUNTER_COLOUR],
    [0, 1, "a", "1/1", COUNTER_COLOUR],
    [-1, 0, "zzz", "0", NO_MATCH_COLOUR],
    [-1, 0, "", "", null],
    [-1, 1500, "e", "1500", COUNTER_COLOUR],
  ])("index %i of %i for %j shows %j", (index, count, term, text, colour) => {
    expect(counterView(index, count, term)).toEqual({ text, colour });
  });
});
