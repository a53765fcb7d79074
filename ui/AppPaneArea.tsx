// The pane area: one stacked, cross-fading layer per tab, each holding its split layout.

import { memo, useMemo, type CSSProperties } from "react";
import type { Tab } from "./workspace/types";
import { PaneTreeView } from "./pane/PaneTreeView";
import { useSettings } from "./settings/SettingsProvider";
import { setPaneMinimum, type Box } from "./workspace/splitRoom";
import { useWorkspaceDispatch } from "./workspace/WorkspaceProvider";

/**
 * Layers in an order that never changes when tabs are reordered: moving a layer
 * would move its live terminals in the document for nothing (stacking is by z-index).
 */
export function layerOrder(tabs: readonly Tab[]): Tab[] {
  return [...tabs].sort((a, b) => (a.id < b.id ? -1 : a.id > b.id ? 1 : 0));
}

// The workspace keeps unchanged tabs identical, so a prompt in one tab redraws only its own layer.
const TabLayer = memo(function TabLayer({ tab, active, min, onShare }: { tab: Tab; active: boolean; min: Box; onShare: (splitId: string, ratio: number) => void }) {
  const style = tab.color ? ({ "--accent": tab.color } as CSSProperties) : undefined;
  return (
    <div className="torvo-tab-layer" data-active={active ? "true" : "false"} style={style}>
      <PaneTreeView node={tab.root} activeLeafId={tab.activeLeafId} min={min} onShare={onShare} />
    </div>
  );
});

export function AppPaneArea({ tabs, activeTabId }: { tabs: readonly Tab[]; activeTabId: string }) {
  const { fontSize } = useSettings().settings;
  const min = useMemo(() => setPaneMinimum(fontSize), [fontSize]);
  const dispatch = useWorkspaceDispatch();
  // Kept so that a restored workspace shows the same proportions; stable, so no layer redraws for it.
  const onShare = useMemo(() => (splitId: string, ratio: number) => dispatch({ type: "SET_SPLIT_RATIO", splitId, ratio }), [dispatch]);
  return (
    <div className="torvo-pane-area">
      {layerOrder(tabs).map((tab) => (
        <TabLayer key={tab.id} tab={tab} active={tab.id === activeTabId} min={min} onShare={onShare} />
      ))}
    </div>
  );
}
