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
}

export function makeTestHooks(bridge: Bridge): TorvoTestHooks {
  const events: HostEvent<unknown>[] = [];
  const recording = new Set<string>();
  return {
    invoke: (cmd, args = {}) => bridge.invoke(cmd, args),
    listen: (event, callback) => Promise.resolve(bridge.listen(event, callback)),
    events,
    record(name: string) {
      if (recording.has(name)) return;
      recording.add(name);
      bridge.listen(name, (e) => events.push({ event: e.event, payload: e.payload }));
    },
  };
}
