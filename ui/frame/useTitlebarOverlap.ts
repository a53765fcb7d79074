// macOS only: how far the system's fullscreen title overlay covers the window, from the host's watcher.

import { useState } from "react";
import { listen } from "../host";
import { useHostSubscription } from "../host/useHostSubscription";

export const TITLEBAR_OVERLAP_EVENT = "titlebar-overlap";

export function useTitlebarOverlap(enabled: boolean): number {
  const [overlap, setOverlap] = useState(0);
  useHostSubscription(
    () =>
      enabled
        ? listen<number>(TITLEBAR_OVERLAP_EVENT, (e) => {
            if (typeof e.payload === "number" && Number.isFinite(e.payload)) setOverlap(Math.max(0, e.payload));
          })
        : null,
    [enabled],
  );
  return overlap;
}
