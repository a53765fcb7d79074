// Holds a host subscription while a component is mounted, and ends it even when it answers after unmount.

import { useEffect, type DependencyList } from "react";
import type { UnlistenFn } from "./index";

/**
 * Runs `subscribe` on mount and whenever `deps` change; null means nothing to hold this time.
 * `live` tells callbacks whether the component still wants their answers.
 */
export function useHostSubscription(
  subscribe: (live: () => boolean) => Promise<UnlistenFn> | null,
  deps: DependencyList,
): void {
  useEffect(() => {
    let live = true;
    let unlisten: UnlistenFn | null = null;
    subscribe(() => live)?.then(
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
  }, deps);
}
