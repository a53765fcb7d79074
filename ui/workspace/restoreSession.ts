// A first start with "Restore tabs on start" on: this window takes the last session's first window, the host opens the others.

import { readWorkspaceRecord, windowRecord } from "./workspaceRecord";
import type { WorkspaceState } from "./types";

export type Invoke = <T>(cmd: string, args?: Record<string, unknown>) => Promise<T>;

export interface RestoredStart {
  workspace: WorkspaceState | null;
  /** Said once when a record was there but could not be used. */
  notice?: string;
}

export const UNREADABLE_RECORD_NOTICE = "The tabs of the last session could not be read: starting with a new tab";

/** Asks the host for this window's record; further windows of the session are opened by the host, each with its own. */
export async function restoreSession(invoke: Invoke): Promise<RestoredStart> {
  let text: string | null;
  try {
    text = await invoke<string | null>("workspace_restore");
  } catch {
    return { workspace: null };
  }
  const reading = readWorkspaceRecord(text);
  if (reading.kind === "none") return { workspace: null };
  if (reading.kind === "unreadable") return { workspace: null, notice: UNREADABLE_RECORD_NOTICE };
  const [mine, ...others] = reading.windows;
  if (others.length > 0) {
    invoke("workspace_open", { records: JSON.stringify(others.map(windowRecord)) }).catch((e) =>
      console.error("[Torvo] the other windows of the last session could not be opened", e),
    );
  }
  return { workspace: mine };
}
