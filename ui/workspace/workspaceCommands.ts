// Commands of the key handler and palette that act on the active tab: split its pane, cycle tabs.

import { findNode } from "./paneTree";
import type { SplitDirection, WorkspaceDispatch, WorkspaceState } from "./types";

/** What a split needs from outside the workspace. */
export interface SplitContext {
  /** Whether to ask the host for the live directory even when the leaf knows one. */
  isMac: boolean;
  /** Asks the host for a session's current directory (`pty_cwd`). */
  queryCwd: (ptyId: string) => Promise<string | null>;
  /** Whether the leaf has room for two panes of the smallest usable size; absent: always. */
  hasRoom?: (leafId: string, direction: SplitDirection) => boolean;
  /** Tells the user a split was refused for want of room. */
  refused?: () => void;
}

async function resolveSplitCwd(cwd: string | undefined, ptyId: string | null, ctx: SplitContext) {
  if (!ctx.isMac && cwd !== undefined) return cwd;
  if (ptyId === null) return undefined;
  try {
    const answer = await ctx.queryCwd(ptyId);
    return typeof answer === "string" ? answer : undefined;
  } catch {
    // A failed query is not worth a message: the new shell starts in the host's default directory.
    return undefined;
  }
}

/**
 * Splits the active leaf of the active tab. The ids are captured now; the host may answer
 * after other actions, and the reducer ignores a split whose tab or leaf has gone.
 */
export async function splitActivePane(
  state: WorkspaceState,
  dispatch: WorkspaceDispatch,
  direction: SplitDirection,
  ctx: SplitContext,
): Promise<void> {
  const tab = state.tabs.find((t) => t.id === state.activeTabId);
  if (!tab) return;
  const leafId = tab.activeLeafId;
  if (ctx.hasRoom && !ctx.hasRoom(leafId, direction)) {
    ctx.refused?.();
    return;
  }
  const node = findNode(tab.root, leafId);
  const leaf = node?.kind === "leaf" ? node : undefined;
  const cwd = leaf ? await resolveSplitCwd(leaf.cwd, leaf.ptyId, ctx) : undefined;
  dispatch(
    cwd === undefined
      ? { type: "SPLIT", tabId: tab.id, leafId, direction }
      : { type: "SPLIT", tabId: tab.id, leafId, direction, cwd },
  );
}

/** Selects the previous (-1) or next (+1) tab, wrapping around. */
export function cycleTab(state: WorkspaceState, dispatch: WorkspaceDispatch, step: -1 | 1): void {
  const n = state.tabs.length;
  if (n < 2) return;
  const i = state.tabs.findIndex((t) => t.id === state.activeTabId);
  if (i < 0) return;
  dispatch({ type: "SELECT_TAB", tabId: state.tabs[(i + step + n) % n].id });
}
