// Shapes of the workspace: tabs, pane trees and the actions that change them.

export type SplitDirection = "h" | "v";

/** A shell as the host's `list_shells` reports it. */
export interface ShellInfo {
  id: string;
  name: string;
}

export interface LeafNode {
  kind: "leaf";
  id: string;
  /** Host session serving this pane; null until the pane has created it. */
  ptyId: string | null;
  shellId?: string;
  cwd?: string;
  title?: string;
}

export interface SplitNode {
  kind: "split";
  id: string;
  /** "h": first left, second right; "v": first on top, second below. */
  direction: SplitDirection;
  first: PaneNode;
  second: PaneNode;
  /** The first pane's share of the split, between 0 and 1; absent means half. */
  ratio?: number;
}

export type PaneNode = LeafNode | SplitNode;

export interface Tab {
  id: string;
  /** Fallback label, always "Shell". */
  title: string;
  /** User-given name; never blank (blank is stored as absent). */
  name?: string;
  color?: string;
  root: PaneNode;
  activeLeafId: string;
}

export interface WorkspaceState {
  /** Tab-bar order; never empty. */
  tabs: Tab[];
  activeTabId: string;
}

export type WorkspaceAction =
  | { type: "NEW_TAB"; shellId?: string }
  | { type: "CLOSE_TAB"; tabId: string }
  | { type: "SELECT_TAB"; tabId: string }
  | { type: "SPLIT"; tabId: string; leafId: string; direction: SplitDirection; cwd?: string; shellId?: string }
  | { type: "CLOSE_PANE"; tabId: string; leafId: string }
  | { type: "FOCUS_PANE"; tabId: string; leafId: string }
  | { type: "MOVE_TAB"; tabId: string; toIndex: number }
  | { type: "SET_PTY"; tabId: string; leafId: string; ptyId: string | null }
  | { type: "SET_CWD"; tabId: string; leafId: string; cwd: string }
  | { type: "SET_LEAF_TITLE"; tabId: string; leafId: string; title: string }
  | { type: "SET_TAB_COLOR"; tabId: string; color?: string }
  | { type: "RENAME_TAB"; tabId: string; name?: string }
  | { type: "SET_SPLIT_RATIO"; splitId: string; ratio: number };

export type WorkspaceDispatch = (action: WorkspaceAction) => void;
