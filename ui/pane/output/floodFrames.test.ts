import { describe, expect, it } from "vitest";
import { FrameLimiter, frameIntervalFor } from "./floodFrames";
import { FLOOD_BACKLOG_CHARS, FLOOD_DEEP_BACKLOG_CHARS, FLOOD_FRAME_MS, FLOOD_SLOWEST_FRAME_MS, IDLE_DRAW_GAP_MS } from "../constants";

/** A limiter on a fake clock; `draws` records what reached the widget's scheduler. */
function rig() {
  let now = 1000;
  let backlog = 0;
  const timers: { at: number; fn: () => void }[] = [];
  const draws: [number, number, number][] = [];
  const atOnce: boolean[] = [];
  const limiter = new FrameLimiter((s, e, c, now) => (draws.push([s, e, c]), atOnce.push(now)), {
    backlog: () => backlog,
    now: () => now,
    setTimer: (fn: () => void, ms: number) => {
      const t = { at: now + ms, fn };
      timers.push(t);
      return t;
    },
    clearTimer: (t: unknown) => timers.splice(timers.indexOf(t as (typeof timers)[number]), 1),
  });
  return {
    limiter,
    draws,
    atOnce,
    /** A backlog that floods the pane (but not deeply), or none at all. */
    setBusy: (b: boolean) => (backlog = b ? FLOOD_BACKLOG_CHARS + 1 : 0),
    setBacklog: (chars: number) => (backlog = chars),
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
  it("draws an idle pane's output right after the parse, and output that keeps coming at most once a frame", () => {
    const r = rig();
    r.limiter.refresh(3, 3, 40);
    r.advance(IDLE_DRAW_GAP_MS - 1);
    r.limiter.refresh(4, 4, 40);
    r.advance(IDLE_DRAW_GAP_MS);
    r.limiter.refresh(5, 5, 40);
    expect(r.atOnce).toEqual([true, false, true]);
  });

  it("a flooded pane never draws at once: it keeps its frame budget", () => {
    const r = rig();
    r.setBusy(true);
    r.limiter.refresh(0, 0, 40);
    r.advance(FLOOD_FRAME_MS * 3);
    r.limiter.refresh(1, 1, 40);
    r.advance(FLOOD_FRAME_MS * 3);
    expect(r.draws.length).toBeGreaterThan(0);
    expect(r.atOnce.every((x) => !x)).toBe(true);
  });

  it("passes every redraw through at once while output is not backed up", () => {
    const r = rig();
    r.limiter.refresh(3, 3, 40);
    r.limiter.refresh(5, 7, 40);
    expect(r.draws).toEqual([[3, 3, 40], [5, 7, 40]]);
    expect(r.pendingTimers()).toBe(0);
  });

  it("while flooded draws once per interval, merging the rows asked for in between", () => {
    const r = rig();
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
    const r = rig();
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
    const r = rig();
    r.setBusy(true);
    r.limiter.refresh(0, 0, 40);
    r.limiter.refresh(30, 39, 40);
    r.limiter.refresh(2, 2, 20);
    r.limiter.flush();
    expect(r.draws).toEqual([[0, 0, 40], [2, 19, 20]]);
    expect(r.pendingTimers()).toBe(0);
  });

  it("keeps rationing while some output waits, and draws the last screen the moment none does", () => {
    const r = rig();
    r.setBusy(true);
    r.limiter.refresh(0, 0, 40);
    r.setBacklog(10); // below the flood's threshold, but the flood has not ended
    r.limiter.refresh(1, 1, 40);
    r.advance(50);
    r.limiter.parsed();
    expect(r.draws).toEqual([[0, 0, 40]]);
    r.setBacklog(0);
    r.limiter.parsed();
    expect(r.draws).toEqual([[0, 0, 40], [1, 1, 40]]);
    expect(r.pendingTimers()).toBe(0);
    r.limiter.refresh(2, 2, 40); // the flood is over: every frame again
    expect(r.draws).toHaveLength(3);
  });

  it("draws less often as the backlog grows, and sooner again as it shrinks", () => {
    expect(frameIntervalFor(FLOOD_BACKLOG_CHARS)).toBe(FLOOD_FRAME_MS);
    expect(frameIntervalFor(FLOOD_DEEP_BACKLOG_CHARS)).toBe(FLOOD_SLOWEST_FRAME_MS);
    expect(frameIntervalFor(64 * FLOOD_DEEP_BACKLOG_CHARS)).toBe(FLOOD_SLOWEST_FRAME_MS);
    const middle = frameIntervalFor((FLOOD_BACKLOG_CHARS + FLOOD_DEEP_BACKLOG_CHARS) / 2);
    expect(middle).toBeGreaterThan(FLOOD_FRAME_MS);
    expect(middle).toBeLessThan(FLOOD_SLOWEST_FRAME_MS);

    const r = rig();
    r.setBacklog(FLOOD_DEEP_BACKLOG_CHARS);
    r.limiter.refresh(0, 0, 40);
    r.limiter.refresh(1, 1, 40);
    r.advance(FLOOD_FRAME_MS + 1);
    expect(r.draws).toHaveLength(1);
    r.setBusy(true); // shallower: the held frame is due now
    r.limiter.parsed();
    expect(r.draws).toEqual([[0, 0, 40], [1, 1, 40]]);
  });

  it("a hidden pane draws nothing, flooded or not, and draws every row at once when shown", () => {
    const r = rig();
    r.limiter.setShown(false);
    expect(r.limiter.holding).toBe(true);
    r.limiter.refresh(3, 4, 40);
    r.setBusy(true);
    r.limiter.refresh(7, 7, 40);
    r.advance(1000);
    r.setBusy(false);
    r.limiter.parsed();
    expect(r.draws).toEqual([]);
    expect(r.pendingTimers()).toBe(0);
    r.limiter.setShown(true);
    expect(r.draws).toEqual([[0, 39, 40]]);
    expect(r.limiter.holding).toBe(false);
  });
});
