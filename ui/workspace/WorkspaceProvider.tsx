// Owner of the workspace state: one reducer for the document's life, reached through useStore.

import { createContext, useContext, useEffect, useMemo, useReducer, useRef, useState, type ReactNode } from "react";
import { invoke } from "../host";
import { isMac } from "../host/platform";
import { cycleTab, splitActivePane } from "./workspaceCommands";
import { initialWorkspace, workspaceReducer } from "./workspaceReducer";
import { serializeWorkspace } from "./storedWorkspace";
import { forgetClosedTabs } from "./newOutputRegistry";
import { hasRoomToSplit, paneMinimum } from "./splitRoom";
import { splitLayout } from "../pane/PaneTreeView";
import "./notice.css";
import { SettingsNotices, useNotices } from "../settings/SettingsNotices";
import type { SplitDirection, WorkspaceDispatch, WorkspaceState } from "./types";

// State and dispatch live in separate contexts so that dispatch-only users are not redrawn on every change.
const StateContext = createContext<WorkspaceState | null>(null);
const DispatchContext = createContext<WorkspaceDispatch | null>(null);
// The latest state for commands that read it when they run rather than when they were created.
const LatestStateContext = createContext<{ current: WorkspaceState } | null>(null);
// Shows the short notice of a refused split.
const RefusedContext = createContext<(() => void) | null>(null);

/** How long the notice of a refused split stays. */
const NOTICE_MS = 2500;

/** `restored`: the workspace of this window before its page was started again (or of the last session); `notice`: said at start. */
export function WorkspaceProvider({ children, restored, notice: startNotice }: { children?: ReactNode; restored?: WorkspaceState | null; notice?: string }) {
  const [state, dispatch] = useReducer(workspaceReducer, restored ?? null, (r) => r ?? initialWorkspace());
  const latest = useRef(state);
  latest.current = state;
  // The host keeps every change, so that a page started again after its process died finds it.
  useEffect(() => {
    Promise.resolve(invoke("layout_save", { layout: serializeWorkspace(state) })).catch(() => {});
  }, [state]);
  useEffect(() => forgetClosedTabs(state.tabs.map((t) => t.id)), [state.tabs]);
  const [startNotices, say] = useNotices();
  useEffect(() => {
    if (startNotice) say(startNotice);
  }, [startNotice, say]);
  const [notice, setNotice] = useState(0);
  const refused = useMemo(() => () => setNotice((n) => n + 1), []);
  useEffect(() => {
    if (notice === 0) return;
    const timer = window.setTimeout(() => setNotice(0), NOTICE_MS);
    return () => window.clearTimeout(timer);
  }, [notice]);
  return (
    <DispatchContext.Provider value={dispatch}>
      <LatestStateContext.Provider value={latest}>
        <RefusedContext.Provider value={refused}>
          <StateContext.Provider value={state}>{children}</StateContext.Provider>
          <SettingsNotices notices={startNotices} />
          {notice > 0 && (
            <div className="torvo-notice" role="status">
              No room to split this pane
            </div>
          )}
        </RefusedContext.Provider>
      </LatestStateContext.Provider>
    </DispatchContext.Provider>
  );
}

/** The workspace state and its dispatch. */
export function useStore(): { state: WorkspaceState; dispatch: WorkspaceDispatch } {
  const state = useContext(StateContext);
  const dispatch = useContext(DispatchContext);
  if (state === null || dispatch === null) throw new Error("useStore outside provider");
  return useMemo(() => ({ state, dispatch }), [state, dispatch]);
}

/** Dispatch alone; its users are not redrawn when the state changes. */
export function useWorkspaceDispatch(): WorkspaceDispatch {
  const dispatch = useContext(DispatchContext);
  if (dispatch === null) throw new Error("useStore outside provider");
  return dispatch;
}

export interface WorkspaceCommands {
  splitActivePane: (direction: SplitDirection) => Promise<void>;
  cycleTab: (step: -1 | 1) => void;
}

async function queryCwd(ptyId: string): Promise<string | null> {
  return invoke<string | null>("pty_cwd", { id: ptyId });
}

/** The leaf's box on screen; null when it is not laid out (then the split goes ahead). */
function leafHasRoom(leafId: string, direction: SplitDirection): boolean {
  const slot = [...document.querySelectorAll("[data-leaf-slot]")].find((el) => el.getAttribute("data-leaf-slot") === leafId);
  if (!slot) return true;
  const r = slot.getBoundingClientRect();
  if (r.width === 0 && r.height === 0) return true;
  return hasRoomToSplit({ width: r.width, height: r.height }, direction, paneMinimum());
}

/** `splitActivePane` and `cycleTab` bound to this workspace; stable for the provider's life. */
export function useWorkspaceCommands(): WorkspaceCommands {
  const dispatch = useContext(DispatchContext);
  const latest = useContext(LatestStateContext);
  const refused = useContext(RefusedContext);
  if (dispatch === null || latest === null) throw new Error("useStore outside provider");
  return useMemo(
    () => ({
      splitActivePane: (direction) => {
        // Fetched while the new pane's folder is asked, so the split usually shows at once in its final layout.
        splitLayout.load().catch(() => {}); // the layout reports its own failure
        return splitActivePane(latest.current, dispatch, direction, {
          isMac,
          queryCwd,
          hasRoom: leafHasRoom,
          refused: refused ?? undefined,
        });
      },
      cycleTab: (step) => cycleTab(latest.current, dispatch, step),
    }),
    [dispatch, latest, refused],
  );
}
