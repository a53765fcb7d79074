import { describe, expect, it } from "vitest";
import { SmoothScroller, cellHeightPx, wheelDeltaPx } from "./smoothScroll";

describe("wheel units", () => {
  it.each([
    [120, 0, false, 500, 120],
    [3, 1, false, 500, 48],
    [1, 2, false, 500, 500],
    [1, 2, false, 0, 400],
    [-3, 1, true, 500, -144],
  ])("delta %d mode %d alt %s page %d → %d px", (delta, mode, alt, page, px) => {
    expect(wheelDeltaPx(delta, mode, alt, page)).toBe(px);
  });

  it.each([
    [17, 13, 1, 17],
    [0, 20, 1.2, 24],
    [undefined, undefined, undefined, 13],
    [NaN, 0.1, 1, 1],
  ])("cell height rendered %s font %s line %s → %d", (r, f, l, c) => {
    expect(cellHeightPx(r, f, l)).toBe(c);
  });
});

/** A viewport over `max` + 1 scroll positions under a `cell` px cell, with a manual clock and frames. */
function harness(opts: { isMac?: boolean; top: number; max: number; cell?: number }) {
  let now = 0;
  let frame: (() => void) | null = null;
  const cell = opts.cell ?? 16;
  const st = { top: opts.top, offset: 0 };
  const s = new SmoothScroller({
    isMac: opts.isMac ?? false,
    now: () => now,
    cellHeight: () => cell,
    scrollLines: (n) => {
      const before = st.top;
      st.top = Math.max(0, Math.min(opts.max, st.top + n));
      return st.top - before;
    },
    canScroll: (dir) => (dir > 0 ? st.top < opts.max : st.top > 0),
    setOffset: (px) => (st.offset = px),
    requestFrame: (cb) => {
      frame = cb;
      return 1;
    },
    cancelFrame: () => (frame = null),
  });
  const runFrames = (n: number, msPerFrame = 16) => {
    for (let i = 0; i < n && frame; i++) {
      now += msPerFrame;
      const f = frame;
      frame = null;
      f();
    }
  };
  return { s, st, runFrames, advance: (ms: number) => (now += ms), idle: () => frame === null };
}

describe("SmoothScroller", () => {
  it("scrolls the widget by whole lines and settles the rest on the nearest line", () => {
    const h = harness({ top: 50, max: 100 });
    h.s.wheel(170); // ten lines and 10 px toward the end: the rest rounds up to one more line
    h.runFrames(200);
    expect(h.st).toEqual({ top: 61, offset: 0 });
    expect(h.idle()).toBe(true);
  });

  it("follows the wheel at most 200 px past the top, then springs back after the wheel stops", () => {
    const h = harness({ top: 0, max: 100 });
    for (let i = 0; i < 10; i++) {
      h.s.wheel(-400);
      h.runFrames(1);
    }
    h.runFrames(3, 5); // still within 90 ms of the last wheel event
    expect(h.st.offset).toBeLessThan(0);
    expect(h.st.offset).toBeGreaterThanOrEqual(-200);
    h.runFrames(300);
    expect(h.st.offset).toBe(0);
    expect(h.st.top).toBe(0);
    expect(h.idle()).toBe(true);
  });

  it("stops at 200 px past the end even when the end is reached before any line is refused", () => {
    const h = harness({ top: 98, max: 100 });
    const seen: number[] = [];
    for (let i = 0; i < 5; i++) {
      h.s.wheel(400);
      h.runFrames(1);
      seen.push(h.st.offset);
    }
    h.runFrames(300);
    expect(Math.max(...seen)).toBeLessThanOrEqual(200);
    expect(h.st).toEqual({ top: 100, offset: 0 });
  });

  // Cell heights that are not whole pixels leave a rest after every notch; wherever the
  // notches end, the view must come to rest on a whole line with no offset.
  it.each([
    ["up and down at the end", 100, [-120, 120], 16.8, 100],
    ["up and down at the end, whole-pixel cells", 100, [-120, 120], 17, 100],
    ["many small moves ending at the end", 100, [-7, -7, -7, 5, 5, 5, 5, 5, 40], 13.6, 100],
    ["less than a line toward the end, at the end", 100, [5], 16.8, 100],
    ["less than a line toward the start, at the start", 0, [-5], 16.8, 0],
    ["up into the history keeps its place", 100, [-120], 16.8, 93],
    ["a rest under half a line stays on its line", 50, [-8], 17, 50],
  ])("%s", (_name, top, deltas, cell, restTop) => {
    for (const isMac of [false, true]) {
      const h = harness({ isMac, top, max: 100, cell });
      for (const d of deltas) {
        h.s.wheel(d);
        h.runFrames(2);
      }
      h.runFrames(400);
      expect({ isMac, ...h.st }).toEqual({ isMac, top: restTop, offset: 0 });
      expect(h.s.isOffset).toBe(false);
      expect(h.idle()).toBe(true);
    }
  });

  it("on macOS scrolls at wheel time and moves only the sub-line rest by pixels", () => {
    const h = harness({ isMac: true, top: 10, max: 100 });
    h.s.wheel(36); // 2 lines and 4 px
    expect(h.st.top).toBe(12);
    h.runFrames(4);
    expect(h.st.offset).toBeGreaterThan(0);
    h.runFrames(200);
    expect(h.st).toEqual({ top: 12, offset: 0 });
  });

  it("reset drops every offset at once", () => {
    const h = harness({ top: 0, max: 100 });
    h.s.wheel(-100);
    h.runFrames(2);
    h.s.reset();
    expect(h.s.isOffset).toBe(false);
    expect(h.st.offset).toBe(0);
    expect(h.idle()).toBe(true);
  });
});
