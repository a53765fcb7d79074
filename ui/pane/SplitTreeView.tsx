// A split as two resizable panels with a draggable separator; fetched when a tab first splits.

import { Group, Panel, Separator } from "react-resizable-panels";
import { PaneTreeView, type SplitViewProps, type TreeNode } from "./PaneTreeView";
import { minTreeBox } from "../workspace/splitRoom";

export function SplitTreeView({ node, activeLeafId, min }: SplitViewProps) {
  const h = node.direction === "h";
  // Numbers are pixels to the panel component.
  const minOf = (n: TreeNode) => (h ? minTreeBox(n, min).width : minTreeBox(n, min).height);
  return (
    <Group key={node.id} orientation={h ? "horizontal" : "vertical"} className="torvo-split" style={{ width: "100%", height: "100%" }}>
      <Panel defaultSize="50%" minSize={minOf(node.first)}>
        <PaneTreeView node={node.first} activeLeafId={activeLeafId} inSplit min={min} />
      </Panel>
      <Separator className={h ? "torvo-separator torvo-sep-h" : "torvo-separator torvo-sep-v"} />
      <Panel defaultSize="50%" minSize={minOf(node.second)}>
        <PaneTreeView node={node.second} activeLeafId={activeLeafId} inSplit min={min} />
      </Panel>
    </Group>
  );
}
