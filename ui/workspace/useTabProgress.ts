// React access to the progress registry: redraws the reader when its tab's progress changes.

import { useSyncExternalStore } from "react";
import type { Progress } from "../pane/progress/programProgress";
import { progressRegistry } from "./progressRegistry";

export function useTabProgress(tabId: string | null | undefined): Progress | null {
  return useSyncExternalStore(
    (listener) => progressRegistry.subscribe(listener),
    () => (tabId ? progressRegistry.forTab(tabId) : null),
  );
}
