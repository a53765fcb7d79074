// A tab's pane tree as nested split panels whose leaves are empty slots for the terminals.

import { useLayoutEffect, useRef, type RefObject } from "react";
import { LeafSlot } from "./LeafSlot";
import { paneMinimum, type Box } from "../workspace/splitRoom";
import { lazyChunk, useChunk } from "../lazyChunk";

/** The parts of a workspace pane node the layout needs. */
export type TreeNode =
  | { kind: "leaf"; id: string }
  | { kind: "split"; id: string; direction: "h" | "v"; first: TreeNode; second: TreeNode; ratio?: number };

export interface PaneTreeViewProps {
  node: TreeNode;
  activeLeafId: string;
  /** Defaults to whether the node itself is a split. */
  inSplit?: boolean;
  /** The smallest pane; a separator cannot push a pane below it. */
  min?: Box;
  /** The user dragged the separator of split `splitId` to give its first pane `ratio` (0 to 1). */
  onShare?: (splitId: string, ratio: number) => void;
}

export interface SplitViewProps {
  node: Extract<TreeNode, { kind: "split" }>;
  activeLeafId: string;
  min: Box;
  onShare?: (splitId: string, ratio: number) => void;
}

/** The resizable split's code: a window whose tabs have one pane each never needs it. */
export const splitLayout = lazyChunk(() => import("./SplitTreeView"));

export function PaneTreeView({ node, activeLeafId, inSplit = node.kind === "split", min = paneMinimum(), onShare }: PaneTreeViewProps) {
  if (node.kind === "leaf") {
    // A tab with one pane never glows: there is nothing to tell it apart from.
    return <LeafSlot leafId={node.id} glow={inSplit && node.id === activeLeafId} />;
  }
  return <SplitView node={node} activeLeafId={activeLeafId} min={min} onShare={onShare} />;
}

function SplitView(props: SplitViewProps) {
  const box = useRef<HTMLDivElement>(null);
  // The panes move to the resizable layout's slots when it arrives, and a moved element
  // loses the focus; the element that held it takes it back, so typing goes on in place.
  const held = useRef<HTMLElement | null>(null);
  const loaded = useChunk(splitLayout, true, "the split layout", () => {
    const active = document.activeElement;
    held.current = active instanceof HTMLElement && box.current?.contains(active) ? active : null;
  });
  // After the new slots have taken the panes (their effects run before this one).
  useLayoutEffect(() => {
    const element = held.current;
    held.current = null;
    const now = document.activeElement;
    if (loaded && element?.isConnected && (now === null || now === document.body)) element.focus();
  }, [loaded]);
  if (loaded) return <loaded.SplitTreeView {...props} />;
  return <EvenSplit {...props} box={box} />;
}

/** Two equal halves while the resizable layout is on its way (or if it cannot be had). */
function EvenSplit({ node, activeLeafId, min, box, onShare }: SplitViewProps & { box: RefObject<HTMLDivElement | null> }) {
  const h = node.direction === "h";
  // Positioned halves whose content is laid out once, as in the resizable layout.
  const ratio = node.ratio ?? 0.5;
  const half = { minWidth: 0, minHeight: 0, overflow: "hidden", position: "relative" } as const;
  const content = { position: "absolute", inset: 0, overflow: "hidden" } as const;
  return (
    <div ref={box} className="torvo-split" style={{ display: "flex", flexDirection: h ? "row" : "column", width: "100%", height: "100%" }}>
      <div style={{ ...half, flex: `${ratio} 1 0` }}>
        <div style={content}>
          <PaneTreeView node={node.first} activeLeafId={activeLeafId} inSplit min={min} onShare={onShare} />
        </div>
      </div>
      <div className={h ? "torvo-separator torvo-sep-h" : "torvo-separator torvo-sep-v"} style={{ flex: "none" }} />
      <div style={{ ...half, flex: `${1 - ratio} 1 0` }}>
        <div style={content}>
          <PaneTreeView node={node.second} activeLeafId={activeLeafId} inSplit min={min} onShare={onShare} />
        </div>
      </div>
    </div>
  );
}
