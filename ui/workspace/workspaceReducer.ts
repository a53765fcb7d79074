// The one pure function that applies workspace actions; a no-op returns the very same state.

import { newId } from "./newId";
import {
  findNode,
  firstLeafId,
  makeLeaf,
  makeTab,
  mapNode,
  removeLeaf,
  siblingFocusTarget,
} from "./paneTree";
import type { LeafNode, PaneNode, Tab, WorkspaceAction, WorkspaceState } from "./types";

/** The start of every run: one tab with one pane on the host's default shell. */
export function initialWorkspace(): WorkspaceState {
  const tab = makeTab();
  return { tabs: [tab], activeTabId: tab.id };
}

/** Applies `change` to the tab with `tabId`; same state when the tab is missing or unchanged. */
export function updateTab(state: WorkspaceState, tabId: string, change: (tab: Tab) => Tab): WorkspaceState {
  const index = state.tabs.findIndex((t) => t.id === tabId);
  if (index < 0) return state;
  const old = state.tabs[index];
  const tab = change(old);
  if (tab === old) return state;
  const tabs = state.tabs.slice();
  tabs[index] = tab;
  return { ...state, tabs };
}

function closeTab(state: WorkspaceState, tabId: string): WorkspaceState {
  const index = state.tabs.findIndex((t) => t.id === tabId);
  const tabs = state.tabs.filter((t) => t.id !== tabId);
  // The window never goes empty: a fresh tab on the host's default shell replaces the last one.
  if (tabs.length === 0) return initialWorkspace();
  if (state.activeTabId !== tabId) return { tabs, activeTabId: state.activeTabId };
  const next = tabs[Math.min(Math.max(index, 0), tabs.length - 1)];
  return { tabs, activeTabId: next.id };
}

function split(state: WorkspaceState, action: Extract<WorkspaceAction, { type: "SPLIT" }>): WorkspaceState {
  const changed = updateTab(state, action.tabId, (tab) => {
    const found = findNode(tab.root, action.leafId);
    if (!found) return tab;
    const shellId = action.shellId ?? (found.kind === "leaf" ? found.shellId : undefined);
    const leaf = makeLeaf(shellId, action.cwd);
    const root = mapNode(tab.root, found.id, (node) => ({
      kind: "split",
      id: newId(),
      direction: action.direction,
      first: node,
      second: leaf,
    }));
    return { ...tab, root, activeLeafId: leaf.id };
  });
  return changed === state ? { ...state } : changed;
}

function closePane(state: WorkspaceState, tabId: string, leafId: string): WorkspaceState {
  const tab = state.tabs.find((t) => t.id === tabId);
  if (!tab) return { ...state };
  const root = removeLeaf(tab.root, leafId);
  if (!root) return closeTab(state, tabId);
  if (root === tab.root) return { ...state };
  const activeLeafId =
    tab.activeLeafId === leafId ? (siblingFocusTarget(tab.root, leafId) ?? firstLeafId(root)) : tab.activeLeafId;
  return updateTab(state, tabId, () => ({ ...tab, root, activeLeafId }));
}

function moveTab(state: WorkspaceState, tabId: string, toIndex: number): WorkspaceState {
  const from = state.tabs.findIndex((t) => t.id === tabId);
  if (from < 0) return state;
  const to = Math.min(Math.max(toIndex, 0), state.tabs.length - 1);
  if (from === to) return state;
  const tabs = state.tabs.slice();
  const [tab] = tabs.splice(from, 1);
  tabs.splice(to, 0, tab);
  return { ...state, tabs };
}

/** Rewrites one field of a leaf; split ids, missing ids and equal values leave everything identical. */
function setLeafField<K extends "ptyId" | "cwd" | "title">(
  state: WorkspaceState,
  tabId: string,
  leafId: string,
  key: K,
  value: LeafNode[K],
): WorkspaceState {
  return updateTab(state, tabId, (tab) => {
    const root = mapNode(tab.root, leafId, (node): PaneNode =>
      node.kind === "leaf" && node[key] !== value ? { ...node, [key]: value } : node,
    );
    return root === tab.root ? tab : { ...tab, root };
  });
}

/** The share the user dragged a split to; kept so that a restored workspace shows the same proportions. */
function setSplitRatio(state: WorkspaceState, splitId: string, ratio: number): WorkspaceState {
  if (!(ratio > 0 && ratio < 1)) return state;
  const tab = state.tabs.find((t) => findNode(t.root, splitId)?.kind === "split");
  if (!tab) return state;
  return updateTab(state, tab.id, (t) => {
    const root = mapNode(t.root, splitId, (node): PaneNode => (node.kind === "split" && node.ratio !== ratio ? { ...node, ratio } : node));
    return root === t.root ? t : { ...t, root };
  });
}

export function workspaceReducer(state: WorkspaceState, action: WorkspaceAction): WorkspaceState {
  switch (action.type) {
    case "NEW_TAB": {
      const tab = makeTab(action.shellId);
      return { tabs: [...state.tabs, tab], activeTabId: tab.id };
    }
    case "CLOSE_TAB":
      return closeTab(state, action.tabId);
    case "SELECT_TAB":
      return { ...state, activeTabId: action.tabId };
    case "SPLIT":
      return split(state, action);
    case "CLOSE_PANE":
      return closePane(state, action.tabId, action.leafId);
    case "FOCUS_PANE":
      return updateTab(state, action.tabId, (tab) =>
        tab.activeLeafId === action.leafId ? tab : { ...tab, activeLeafId: action.leafId },
      );
    case "MOVE_TAB":
      return moveTab(state, action.tabId, action.toIndex);
    case "SET_PTY":
      return setLeafField(state, action.tabId, action.leafId, "ptyId", action.ptyId);
    case "SET_CWD":
      return setLeafField(state, action.tabId, action.leafId, "cwd", action.cwd);
    case "SET_LEAF_TITLE":
      return setLeafField(state, action.tabId, action.leafId, "title", action.title);
    case "SET_TAB_COLOR":
      return updateTab(state, action.tabId, (tab) => {
        if (tab.color === action.color) return tab;
        const { color: _old, ...rest } = tab;
        return action.color === undefined ? rest : { ...rest, color: action.color };
      });
    case "SET_SPLIT_RATIO":
      return setSplitRatio(state, action.splitId, action.ratio);
    case "RENAME_TAB": {
      const name = action.name?.trim() || undefined;
      return updateTab(state, action.tabId, (tab) => {
        if (tab.name === name) return tab;
        const { name: _old, ...rest } = tab;
        return name === undefined ? rest : { ...rest, name };
      });
    }
    default:
      // Nothing sends other types; ignoring them keeps a stray action from redrawing anything.
      return state;
  }
}
