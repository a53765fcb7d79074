// Building, searching and rewriting pane trees; rewrites keep untouched nodes identical.

import { newId } from "./newId";
import type { LeafNode, PaneNode, Tab } from "./types";

/** The fallback label every tab carries. */
export const DEFAULT_TAB_TITLE = "Shell";

export function makeLeaf(shellId?: string, cwd?: string): LeafNode {
  const leaf: LeafNode = { kind: "leaf", id: newId(), ptyId: null };
  if (shellId !== undefined) leaf.shellId = shellId;
  if (cwd !== undefined) leaf.cwd = cwd;
  return leaf;
}

export function makeTab(shellId?: string): Tab {
  const leaf = makeLeaf(shellId);
  return { id: newId(), title: DEFAULT_TAB_TITLE, root: leaf, activeLeafId: leaf.id };
}

/**
 * Replaces the node with `id` by `replace(node)`. Splits on the path are copied;
 * everything else, and the whole tree when nothing changed, is returned as it was.
 */
export function mapNode(node: PaneNode, id: string, replace: (node: PaneNode) => PaneNode): PaneNode {
  if (node.id === id) return replace(node);
  if (node.kind === "leaf") return node;
  const first = mapNode(node.first, id, replace);
  const second = mapNode(node.second, id, replace);
  if (first === node.first && second === node.second) return node;
  return { ...node, first, second };
}

/**
 * Removes the leaf with `leafId`; its parent split collapses into the sibling subtree.
 * Undefined when the leaf was the whole tree; the very same tree when it is not in it.
 */
export function removeLeaf(node: PaneNode, leafId: string): PaneNode | undefined {
  if (node.kind === "leaf") return node.id === leafId ? undefined : node;
  const first = removeLeaf(node.first, leafId);
  const second = removeLeaf(node.second, leafId);
  if (first && second) {
    return first === node.first && second === node.second ? node : { ...node, first, second };
  }
  return first ?? second;
}

export function firstLeafId(node: PaneNode): string {
  return node.kind === "leaf" ? node.id : firstLeafId(node.first);
}

/** The leaf that takes the focus when `leafId` closes: the nearest leaf of its sibling subtree. */
export function siblingFocusTarget(node: PaneNode, leafId: string): string | undefined {
  if (node.kind === "leaf") return undefined;
  if (node.first.id === leafId) return firstLeafId(node.second);
  if (node.second.id === leafId) return firstLeafId(node.first);
  return siblingFocusTarget(node.first, leafId) ?? siblingFocusTarget(node.second, leafId);
}

/** Depth-first, `first` before `second`. */
export function findNode(node: PaneNode, id: string): PaneNode | undefined {
  if (node.id === id) return node;
  if (node.kind === "leaf") return undefined;
  return findNode(node.first, id) ?? findNode(node.second, id);
}

export function leavesOf(node: PaneNode, out: LeafNode[] = []): LeafNode[] {
  if (node.kind === "leaf") out.push(node);
  else {
    leavesOf(node.first, out);
    leavesOf(node.second, out);
  }
  return out;
}

export interface TabLeaf {
  tab: Tab;
  leaf: LeafNode;
}

/** Every (tab, leaf) pair: tabs in order, leaves depth-first. One terminal pane is mounted per pair. */
export function allLeaves(tabs: readonly Tab[]): TabLeaf[] {
  return tabs.flatMap((tab) => leavesOf(tab.root).map((leaf) => ({ tab, leaf })));
}

/** Session ids of the tab's leaves that have one, in tree order. */
export function sessionIdsOfTab(tab: Tab): string[] {
  return leavesOf(tab.root).flatMap((leaf) => (leaf.ptyId !== null ? [leaf.ptyId] : []));
}
