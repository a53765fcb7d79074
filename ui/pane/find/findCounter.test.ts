import { describe, expect, it } from "vitest";
import { COUNTER_COLOUR, counterView, NO_MATCH_COLOUR } from "./findCounter";

describe("counterView", () => {
  it.each<[number, number, string, string, string | null]>([
    [2, 17, "abc", "3/17", COUNTER_COLOUR],
    [0, 1, "a", "1/1", COUNTER_COLOUR],
    [-1, 0, "zzz", "0", NO_MATCH_COLOUR],
    [-1, 0, "", "", null],
    [998, 999, "e", "999/999", COUNTER_COLOUR],
    // the add-on stops counting at its limit: the total is only known to be at least that
    [0, 1000, "e", "1/1000+", COUNTER_COLOUR],
    [999, 1000, "e", "1000/1000+", COUNTER_COLOUR],
    [-1, 1000, "e", "1000+", COUNTER_COLOUR],
  ])("index %i of %i for %j shows %j", (index, count, term, text, colour) => {
    expect(counterView(index, count, term)).toEqual({ text, colour });
  });
});
