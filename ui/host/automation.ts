// Test hooks, exposed only when the host started for automation: end-to-end tests invoke
// commands and watch events through window.__torvoTest.

import type { Bridge, HostEvent, UnlistenFn } from "./bridge";

export interface TorvoTestHooks {
  invoke<T>(cmd: string, args?: Record<string, unknown>): Promise<T>;
  listen<T>(event: string, callback: (e: HostEvent<T>) => void): Promise<UnlistenFn>;
  /** Every event of a recorded name, in arrival order. */
  events: HostEvent<unknown>[];
  /** Starts recording events of `name` into `events` (once per name). */
  record(name: string): void;
  /** What the page holds that closed panes must give back: host subscriptions, pending calls, running intervals. */
  held(): { listeners: number; pending: number; intervals: number };
}

/** Counts the page's running intervals, which keep their callbacks (and all they reach) alive. */
function trackIntervals(win: Window): () => number {
  const running = new Set<number>();
  const set = win.setInterval.bind(win);
  const clear = win.clearInterval.bind(win);
  win.setInterval = ((handler: TimerHandler, ms?: number, ...rest: unknown[]) => {
    const id = set(handler, ms, ...rest);
    running.add(id);
    return id;
  }) as typeof win.setInterval;
  win.clearInterval = ((id?: number) => {
    if (id !== undefined) running.delete(id);
    clear(id);
  }) as typeof win.clearInterval;
  return () => running.size;
}

export function makeTestHooks(bridge: Bridge): TorvoTestHooks {
  const events: HostEvent<unknown>[] = [];
  const recording = new Set<string>();
  const intervals = typeof window === "undefined" ? () => 0 : trackIntervals(window);
  return {
    invoke: (cmd, args = {}) => bridge.invoke(cmd, args),
    listen: (event, callback) => Promise.resolve(bridge.listen(event, callback)),
    events,
    record(name: string) {
      if (recording.has(name)) return;
      recording.add(name);
      bridge.listen(name, (e) => events.push({ event: e.event, payload: e.payload }));
    },
    held: () => ({ listeners: bridge.listenerCount, pending: bridge.pendingCount, intervals: intervals() }),
  };
}
