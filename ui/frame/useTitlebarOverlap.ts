// macOS only: how far the system's fullscreen title overlay covers the window, from the host's watcher.

import { useEffect, useState } from "react";
import { listen } from "../host";

export const TITLEBAR_OVERLAP_EVENT = "titlebar-overlap";

export function useTitlebarOverlap(enabled: boolean): number {
  const [overlap, setOverlap] = useState(0);
  useEffect(() => {
    if (!enabled) return;
    let live = true;
    let unlisten: (() => void) | null = null;
    listen<number>(TITLEBAR_OVERLAP_EVENT, (e) => {
      if (typeof e.payload === "number" && Number.isFinite(e.payload)) setOverlap(Math.max(0, e.payload));
    }).then(
      (off) => {
        if (live) unlisten = off;
        else off(); // the root went away before the subscription answered
      },
      () => {},
    );
    return () => {
      live = false;
      unlisten?.();
    };
  }, [enabled]);
  return overlap;
}
