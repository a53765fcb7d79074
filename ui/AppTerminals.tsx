// One terminal pane per leaf of every tab; they place themselves into their slots.

import type { Tab, WorkspaceDispatch } from "./workspace/types";
import { allLeaves } from "./workspace/paneTree";
import { TerminalPane } from "./pane/TerminalPane";

/** Decides only which panes exist: a pane lives exactly as long as its leaf. */
export function AppTerminals({ tabs, activeTabId, dispatch }: { tabs: readonly Tab[]; activeTabId: string; dispatch: WorkspaceDispatch }) {
  return (
    <div style={{ display: "none" }}>
      {allLeaves(tabs).map(({ tab, leaf }) => (
        <TerminalPane
          key={leaf.id}
          tabId={tab.id}
          leafId={leaf.id}
          shellId={leaf.shellId}
          cwd={leaf.cwd}
          attachId={leaf.ptyId ?? undefined}
          focused={leaf.id === tab.activeLeafId}
          tabActive={tab.id === activeTabId}
          onFocus={() => dispatch({ type: "FOCUS_PANE", tabId: tab.id, leafId: leaf.id })}
        />
      ))}
    </div>
  );
}
