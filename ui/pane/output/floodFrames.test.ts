import { describe, expect, it } from "vitest";
import { FrameLimiter } from "./floodFrames";

/** A limiter on a fake clock; `draws` records what reached the widget's scheduler. */
function rig(interval = 100) {
  let now = 1000;
  let busy = false;
  const timers: { at: number; fn: () => void }[] = [];
  const draws: [number, number, number][] = [];
  const limiter = new FrameLimiter((s, e, c) => draws.push([s, e, c]), interval, {
    busy: () => busy,
    now: () => now,
    setTimer: (fn, ms) => {
      const t = { at: now + ms, fn };
      timers.push(t);
      return t;
    },
    clearTimer: (t) => timers.splice(timers.indexOf(t as (typeof timers)[number]), 1),
  });
  return {
    limiter,
    draws,
    setBusy: (b: boolean) => (busy = b),
    advance(ms: number) {
      now += ms;
      for (const t of timers.filter((t) => t.at <= now)) {
        timers.splice(timers.indexOf(t), 1);
        t.fn();
      }
    },
    pendingTimers: () => timers.length,
  };
}

describe("FrameLimiter", () => {
  it("passes every redraw through at once while output is not backed up", () => {
    const r = rig();
    r.limiter.refresh(3, 3, 40);
    r.limiter.refresh(5, 7, 40);
    expect(r.draws).toEqual([[3, 3, 40], [5, 7, 40]]);
    expect(r.pendingTimers()).toBe(0);
  });

  it("while flooded draws once per interval, merging the rows asked for in between", () => {
    const r = rig(100);
    r.setBusy(true);
    r.limiter.refresh(39, 39, 40); // the first frame of a flood goes out at once
    r.advance(10);
    r.limiter.refresh(10, 12, 40);
    r.limiter.refresh(0, 5, 40);
    r.limiter.refresh(undefined, undefined, 40);
    expect(r.draws).toEqual([[39, 39, 40]]);
    r.advance(89);
    expect(r.draws).toHaveLength(1);
    r.advance(1);
    expect(r.draws).toEqual([[39, 39, 40], [0, 39, 40]]);
  });

  it("draws what it holds as soon as the backlog is gone", () => {
    const r = rig(100);
    r.setBusy(true);
    r.limiter.refresh(0, 0, 40);
    r.limiter.refresh(4, 4, 40);
    r.setBusy(false);
    r.advance(5);
    r.limiter.refresh(6, 6, 40);
    expect(r.draws).toEqual([[0, 0, 40], [4, 6, 40]]);
    expect(r.pendingTimers()).toBe(0);
  });

  it("never asks for rows beyond a widget that shrank while a frame was held, and flushes on removal", () => {
    const r = rig(100);
    r.setBusy(true);
    r.limiter.refresh(0, 0, 40);
    r.limiter.refresh(30, 39, 40);
    r.limiter.refresh(2, 2, 20);
    r.limiter.flush();
    expect(r.draws).toEqual([[0, 0, 40], [2, 19, 20]]);
    expect(r.pendingTimers()).toBe(0);
  });
});
