// React access to the new-output registry: redraws the reader when the tab's mark changes.

import { useSyncExternalStore } from "react";
import { newOutputRegistry } from "./newOutputRegistry";

/** Whether the tab received output while hidden. */
export function useHasNewOutput(tabId: string): boolean {
  return useSyncExternalStore(
    (listener) => newOutputRegistry.subscribe(listener),
    () => newOutputRegistry.has(tabId),
  );
}
