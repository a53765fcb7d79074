import { describe, expect, it } from "vitest";
import { FontWheel, wheelFontSize, wheelTravelPx } from "./fontWheel";

/** Applies a run of wheel travels to a starting size the way the pane does. */
function turn(start: number, travels: number[]): number {
  const wheel = new FontWheel();
  let size = start;
  for (const t of travels) {
    const steps = wheel.steps(t);
    if (steps !== 0) size = wheelFontSize(size, steps);
  }
  return size;
}

describe("Ctrl + wheel font size", () => {
  it.each<[number, number[], number]>([
    // three notches of 100 px: 12 steps in total
    [20, [100, 100, 100], 8],
    [20, [-100, -100, -100], 32],
    [13, [100, 100, 100], 8],
    [13, [-100, -100, -100], 25],
    // small travels add up across events
    [13, [10, 10, 10], 12],
    [13, [23], 13],
    [13, [23, -23, 23], 13],
    [31, [-24, -24, -24], 32],
    [9, [24, 24, 24], 8],
  ])("from %i after %j → %i", (start, travels, want) => {
    expect(turn(start, travels)).toBe(want);
  });

  it.each<[number, number, number, number]>([
    [3, 0, 500, 3],
    [3, 1, 500, 48],
    [1, 2, 500, 500],
    [1, 2, 0, 400],
  ])("delta %d in mode %i with a %i px page travels %i px", (delta, mode, page, want) => {
    expect(wheelTravelPx(delta, mode, page)).toBe(want);
  });
});
