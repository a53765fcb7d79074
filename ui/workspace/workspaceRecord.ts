// The windows of the last session as the host keeps them between runs: versioned, checked and freshened on the way back.

import { readWorkspace } from "./storedWorkspace";
import type { PaneNode, WorkspaceState } from "./types";

/** Raised when the record's shape changes in a way an older reader would misread. */
export const WORKSPACE_RECORD_VERSION = 1;

export type RecordReading =
  | { kind: "none" }
  | { kind: "unreadable" }
  | { kind: "windows"; windows: WorkspaceState[] };

const isObject = (v: unknown): v is Record<string, unknown> => typeof v === "object" && v !== null && !Array.isArray(v);

/** A tree whose programs are gone: no session to take over, no title a program set; the directory stays. */
function detached(node: PaneNode): PaneNode {
  if (node.kind === "split") return { ...node, first: detached(node.first), second: detached(node.second) };
  const { title: _title, ...leaf } = node;
  return { ...leaf, ptyId: null };
}

/**
 * The record's windows, each rebuilt as a workspace that starts new shells. A window that is not a
 * whole workspace is left out; a record of another version, or with no window left, is unreadable.
 */
export function readWorkspaceRecord(text: string | null | undefined): RecordReading {
  if (!text) return { kind: "none" };
  let v: unknown;
  try {
    v = JSON.parse(text);
  } catch {
    return { kind: "unreadable" };
  }
  if (!isObject(v) || v.version !== WORKSPACE_RECORD_VERSION || !Array.isArray(v.windows)) return { kind: "unreadable" };
  const windows: WorkspaceState[] = [];
  for (const w of v.windows) {
    const state = readWorkspace(w);
    if (state) windows.push({ ...state, tabs: state.tabs.map((t) => ({ ...t, root: detached(t.root) })) });
  }
  if (windows.length === 0) return v.windows.length === 0 ? { kind: "none" } : { kind: "unreadable" };
  return { kind: "windows", windows };
}

/** A record holding one window, as a further window of a restored session is handed its own. */
export function windowRecord(state: WorkspaceState): string {
  return JSON.stringify({ version: WORKSPACE_RECORD_VERSION, windows: [state] });
}
