// Small hand-built workspaces for the workspace tests.

import type { LeafNode, PaneNode, SplitDirection, Tab, WorkspaceState } from "./types";

export function leaf(id: string, extra: Partial<LeafNode> = {}): LeafNode {
  return { kind: "leaf", id, ptyId: null, ...extra };
}

export function split(id: string, direction: SplitDirection, first: PaneNode, second: PaneNode): PaneNode {
  return { kind: "split", id, direction, first, second };
}

export function tab(id: string, root: PaneNode, activeLeafId: string, extra: Partial<Tab> = {}): Tab {
  return { id, title: "Shell", root, activeLeafId, ...extra };
}

/** Tabs t1..tn, each a single leaf l1..ln; `active` is the 1-based active tab. */
export function singleLeafTabs(n: number, active: number): WorkspaceState {
  const tabs = Array.from({ length: n }, (_, i) => tab(`t${i + 1}`, leaf(`l${i + 1}`), `l${i + 1}`));
  return { tabs, activeTabId: `t${active}` };
}

/** Shape of a tree as nested ids, e.g. "h(A,v(B,C))", for compact structural checks. */
export function shape(node: PaneNode): string {
  return node.kind === "leaf" ? node.id : `${node.direction}(${shape(node.first)},${shape(node.second)})`;
}
