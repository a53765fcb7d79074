// A click on one of this window's notifications brings the window to the front with the pane that sent it.

import { useEffect, useRef } from "react";
import { invoke, listen } from "../../host";
import { useHostSubscription } from "../../host/useHostSubscription";
import { findNode } from "../../workspace/paneTree";
import type { WorkspaceDispatch, WorkspaceState } from "../../workspace/types";

/** The host's event for a click on a notification this page asked for. */
export const NOTIFICATION_CLICKED_EVENT = "notification:clicked";

export function useNotificationClicks(state: WorkspaceState, dispatch: WorkspaceDispatch): void {
  const latest = useRef(state);
  useEffect(() => {
    latest.current = state;
  }, [state]);
  useHostSubscription(
    (live) =>
      listen<{ leafId?: unknown }>(NOTIFICATION_CLICKED_EVENT, (e) => {
        if (!live()) return;
        const leafId = e.payload?.leafId;
        // A pane closed since: the window still comes forward, on whatever it shows now.
        const tab = typeof leafId === "string" ? latest.current.tabs.find((t) => findNode(t.root, leafId)?.kind === "leaf") : undefined;
        if (tab && typeof leafId === "string") {
          dispatch({ type: "SELECT_TAB", tabId: tab.id });
          dispatch({ type: "FOCUS_PANE", tabId: tab.id, leafId });
        }
        invoke("window:present").catch(() => {});
      }),
    [dispatch],
  );
}
