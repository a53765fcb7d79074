// A split as two resizable panels with a draggable separator; fetched when a tab first splits.

import { Group, Panel, Separator } from "react-resizable-panels";
import { PaneTreeView, type SplitViewProps, type TreeNode } from "./PaneTreeView";
import { minTreeBox } from "../workspace/splitRoom";

/** Out of the flex layout: the panel's box alone sizes its content (the panel is positioned, in pane.css). */
const PANEL_CONTENT = { position: "absolute", inset: 0, overflow: "hidden" } as const;

export function SplitTreeView({ node, activeLeafId, min, onShare }: SplitViewProps) {
  const h = node.direction === "h";
  const firstShare = `${(node.ratio ?? 0.5) * 100}%`;
  const secondShare = `${(1 - (node.ratio ?? 0.5)) * 100}%`;
  // Numbers are pixels to the panel component.
  const minOf = (n: TreeNode) => (h ? minTreeBox(n, min).width : minTreeBox(n, min).height);
  // Each panel's content is laid out once, in the box the panel gives it: as a flex item's
  // content it would be laid out again at every level of nesting, so deep splits cost twice
  // as much per level and a few of them kept the page busy with layout.
  return (
    <Group
      key={node.id}
      orientation={h ? "horizontal" : "vertical"}
      className="torvo-split"
      style={{ width: "100%", height: "100%" }}
      onLayoutChanged={(layout, meta) => {
        // Only the user's drags: a window too small for the panes' minimums must not overwrite their share.
        const share = layout[`${node.id}-first`];
        if (meta.isUserInteraction && typeof share === "number") onShare?.(node.id, share / 100);
      }}
    >
      <Panel id={`${node.id}-first`} defaultSize={firstShare} minSize={minOf(node.first)} className="torvo-panel-content" style={PANEL_CONTENT}>
        <PaneTreeView node={node.first} activeLeafId={activeLeafId} inSplit min={min} onShare={onShare} />
      </Panel>
      <Separator className={h ? "torvo-separator torvo-sep-h" : "torvo-separator torvo-sep-v"} />
      <Panel id={`${node.id}-second`} defaultSize={secondShare} minSize={minOf(node.second)} className="torvo-panel-content" style={PANEL_CONTENT}>
        <PaneTreeView node={node.second} activeLeafId={activeLeafId} inSplit min={min} onShare={onShare} />
      </Panel>
    </Group>
  );
}
