// The workspace as the host keeps it for a page started again: plain JSON, checked on the way back.

import type { LeafNode, PaneNode, Tab, WorkspaceState } from "./types";

export function serializeWorkspace(state: WorkspaceState): string {
  return JSON.stringify(state);
}

type Json = Record<string, unknown>;

const isObject = (v: unknown): v is Json => typeof v === "object" && v !== null && !Array.isArray(v);
const optString = (v: unknown) => v === undefined || typeof v === "string";

function leafIds(node: PaneNode, out: Set<string>): void {
  if (node.kind === "leaf") out.add(node.id);
  else {
    leafIds(node.first, out);
    leafIds(node.second, out);
  }
}

/** The node rebuilt field by field, or null when anything is off; depth-bounded against a cycle-like nest. */
function readNode(v: unknown, ids: Set<string>, depth: number): PaneNode | null {
  if (!isObject(v) || typeof v.id !== "string" || ids.has(v.id) || depth > 64) return null;
  ids.add(v.id);
  if (v.kind === "leaf") {
    if (!(v.ptyId === null || typeof v.ptyId === "string")) return null;
    if (!optString(v.shellId) || !optString(v.cwd) || !optString(v.title)) return null;
    const leaf: LeafNode = { kind: "leaf", id: v.id, ptyId: v.ptyId };
    if (v.shellId !== undefined) leaf.shellId = v.shellId as string;
    if (v.cwd !== undefined) leaf.cwd = v.cwd as string;
    if (v.title !== undefined) leaf.title = v.title as string;
    return leaf;
  }
  if (v.kind !== "split" || (v.direction !== "h" && v.direction !== "v")) return null;
  const first = readNode(v.first, ids, depth + 1);
  const second = first && readNode(v.second, ids, depth + 1);
  if (!first || !second) return null;
  const split: PaneNode = { kind: "split", id: v.id, direction: v.direction, first, second };
  // A share out of range is dropped, not fatal: the split comes back even.
  if (typeof v.ratio === "number" && v.ratio > 0 && v.ratio < 1) split.ratio = v.ratio;
  return split;
}

function readTab(v: unknown, ids: Set<string>): Tab | null {
  if (!isObject(v) || typeof v.id !== "string" || typeof v.title !== "string") return null;
  if (!optString(v.name) || !optString(v.color) || typeof v.activeLeafId !== "string") return null;
  const root = readNode(v.root, ids, 0);
  if (!root) return null;
  const leaves = new Set<string>();
  leafIds(root, leaves);
  if (!leaves.has(v.activeLeafId)) return null;
  const tab: Tab = { id: v.id, title: v.title, root, activeLeafId: v.activeLeafId };
  if (v.name !== undefined) tab.name = v.name as string;
  if (v.color !== undefined) tab.color = v.color as string;
  return tab;
}

/** The stored workspace, or null for nothing stored or anything that is not a whole workspace. */
export function parseStoredWorkspace(text: string | null | undefined): WorkspaceState | null {
  if (!text) return null;
  let v: unknown;
  try {
    v = JSON.parse(text);
  } catch {
    return null;
  }
  return readWorkspace(v);
}

/** A workspace rebuilt from a parsed value, or null when it is not a whole one. */
export function readWorkspace(v: unknown): WorkspaceState | null {
  if (!isObject(v) || !Array.isArray(v.tabs) || v.tabs.length === 0 || typeof v.activeTabId !== "string") return null;
  const ids = new Set<string>();
  const tabs: Tab[] = [];
  for (const t of v.tabs) {
    if (isObject(t) && typeof t.id === "string" && ids.has(t.id)) return null;
    const tab = readTab(t, ids);
    if (!tab) return null;
    ids.add(tab.id);
    tabs.push(tab);
  }
  if (!tabs.some((t) => t.id === v.activeTabId)) return null;
  return { tabs, activeTabId: v.activeTabId as string };
}
