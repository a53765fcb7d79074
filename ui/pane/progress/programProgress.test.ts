import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { barPercent, parseProgress, PROGRESS_STALE_MS, ProgressTracker, type Progress } from "./programProgress";

describe("parseProgress", () => {
  it.each([
    ["4;0", { state: null }],
    ["4", { state: null }],
    ["4;1;42", { state: "value", value: 42 }],
    ["4;1", { state: "value" }],
    ["4;1;250", { state: "value", value: 100 }],
    ["4;2;60", { state: "error", value: 60 }],
    ["4;3", { state: "indeterminate" }],
    ["4;3;10", { state: "indeterminate", value: 10 }],
    ["4;4;5", { state: "paused", value: 5 }],
    ["4;9;5", "ignored"],
    ["4;x;5", "ignored"],
    ["4;1;-5", "ignored"],
    ["4;1;7.5", "ignored"],
    // Plain OSC 9 is a notification: not ours to take.
    ["Build finished", null],
    ["40;1;5", null],
    ["", null],
  ])("%j", (payload, want) => {
    expect(parseProgress(payload)).toEqual(want);
  });
});

describe("ProgressTracker", () => {
  let seen: (Progress | null)[];
  let tracker: ProgressTracker;
  beforeEach(() => {
    vi.useFakeTimers();
    seen = [];
    tracker = new ProgressTracker((p) => seen.push(p));
  });
  afterEach(() => {
    tracker.dispose();
    vi.useRealTimers();
  });

  it("goes through the five states; error and paused keep the value they are not given", () => {
    for (const payload of ["4;1;30", "4;2", "4;1;70", "4;4", "4;3", "4;4", "4;0"]) expect(tracker.report(payload)).toBe(true);
    expect(seen).toEqual([
      { state: "value", value: 30 },
      { state: "error", value: 30 },
      { state: "value", value: 70 },
      { state: "paused", value: 70 },
      { state: "indeterminate", value: 0 },
      { state: "paused", value: 0 },
      null,
    ]);
  });

  it("leaves plain notifications unhandled and takes unknown progress forms without a change", () => {
    expect(tracker.report("hello")).toBe(false);
    expect(tracker.report("4;7;1")).toBe(true);
    expect(seen).toEqual([]);
  });

  it("tells a change once: the same report again is no change", () => {
    tracker.report("4;1;50");
    tracker.report("4;1;50");
    tracker.report("4;0");
    tracker.report("4;0");
    expect(seen).toEqual([{ state: "value", value: 50 }, null]);
  });

  it("ends at the prompt", () => {
    tracker.report("4;3");
    tracker.promptShown();
    expect(tracker.progress).toBeNull();
    expect(seen.at(-1)).toBeNull();
  });

  it("ends after 15 s without a report; each report, even an unchanged one, starts the wait again", () => {
    tracker.report("4;1;10");
    vi.advanceTimersByTime(PROGRESS_STALE_MS - 1000);
    tracker.report("4;1;10");
    vi.advanceTimersByTime(PROGRESS_STALE_MS - 1000);
    expect(tracker.progress).toEqual({ state: "value", value: 10 });
    vi.advanceTimersByTime(1000);
    expect(tracker.progress).toBeNull();
    expect(seen).toEqual([{ state: "value", value: 10 }, null]);
  });

  it("leaves no timer behind once ended", () => {
    tracker.report("4;1;10");
    tracker.report("4;0");
    expect(vi.getTimerCount()).toBe(0);
  });
});

describe("barPercent", () => {
  it.each<[Progress, number]>([
    [{ state: "value", value: 0 }, 0],
    [{ state: "value", value: 35 }, 35],
    [{ state: "error", value: 0 }, 100],
    [{ state: "error", value: 35 }, 35],
    [{ state: "paused", value: 0 }, 100],
    [{ state: "indeterminate", value: 20 }, 100],
  ])("%j draws %d%%", (progress, want) => {
    expect(barPercent(progress)).toBe(want);
  });
});
