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

/** A buffer of `lines` scroll positions under a 16 px cell, with a manual clock and frames. */
function harness(opts: { isMac?: boolean; top: number; max: number }) {
  let now = 0;
  let frame: (() => void) | null = null;
  const st = { top: opts.top, offset: 0 };
  const s = new SmoothScroller({
    isMac: opts.isMac ?? false,
    now: () => now,
    cellHeight: () => 16,
    scrollLines: (n) => {
      const before = st.top;
      st.top = Math.max(0, Math.min(opts.max, st.top + n));
      return st.top - before;
    },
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
  it("scrolls the widget by whole lines and keeps the rest as a pixel offset", () => {
    const h = harness({ top: 50, max: 100 });
    h.s.wheel(170); // ten lines and 10 px toward the end
    h.runFrames(200);
    expect(h.st.top * 16 + h.st.offset).toBe(50 * 16 + 170);
    expect(h.st.offset).toBeGreaterThanOrEqual(0);
    expect(h.st.offset).toBeLessThanOrEqual(16);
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

  it("on macOS scrolls at wheel time and keeps only the sub-line rest as offset", () => {
    const h = harness({ isMac: true, top: 10, max: 100 });
    h.s.wheel(40); // 2 lines and 8 px
    expect(h.st.top).toBe(12);
    h.runFrames(200);
    expect(h.st.offset).toBe(8);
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
