// The pane area: one stacked, cross-fading layer per tab, each holding its split layout.

import type { CSSProperties } from "react";
import type { Tab } from "./workspace/types";
import { PaneTreeView } from "./pane/PaneTreeView";

/**
 * Layers in an order that never changes when tabs are reordered: moving a layer
 * would move its live terminals in the document for nothing (stacking is by z-index).
 */
export function layerOrder(tabs: readonly Tab[]): Tab[] {
  return [...tabs].sort((a, b) => (a.id < b.id ? -1 : a.id > b.id ? 1 : 0));
}

export function AppPaneArea({ tabs, activeTabId }: { tabs: readonly Tab[]; activeTabId: string }) {
  return (
    <div className="torvo-pane-area">
      {layerOrder(tabs).map((tab) => {
        const style = tab.color ? ({ "--accent": tab.color } as CSSProperties) : undefined;
        return (
          <div key={tab.id} className="torvo-tab-layer" data-active={tab.id === activeTabId ? "true" : "false"} style={style}>
            <PaneTreeView node={tab.root} activeLeafId={tab.activeLeafId} />
          </div>
        );
      })}
    </div>
  );
}
