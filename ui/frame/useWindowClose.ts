// Closing the window: at once when every shell is idle, after a confirmation when programs still
// run in any tab. The window manager's close asks the page the same way, through the host's guard.

import { useCallback, useEffect, useRef, useState } from "react";
import { invoke, listen } from "../host";
import { getCurrentWindow } from "../host/window";
import { useHostSubscription } from "../host/useHostSubscription";
import { sessionIdsOfTab } from "../workspace/paneTree";
import type { Tab } from "../workspace/types";
import { busyPrograms } from "./busyPrograms";

export const CLOSE_REQUESTED_EVENT = "window:close-requested";

const queryBusy = (id: string) => invoke<string | null>("pty_busy", { id });
const setGuard = (on: boolean) => invoke("window:guard_close", { on });

/** The close for good: the guard is lifted first, or the window manager's path would ask again. */
async function closeNow(): Promise<void> {
  await setGuard(false).catch(() => {});
  await getCurrentWindow().close().catch(() => {});
}

/** `busy` holds the programs to confirm, or null while no confirmation is open. */
export function useWindowClose(tabs: readonly Tab[]) {
  const [busy, setBusy] = useState<string[] | null>(null);
  const latest = useRef(tabs);
  latest.current = tabs;

  const requestClose = useCallback(async () => {
    const names = await busyPrograms(latest.current.flatMap(sessionIdsOfTab), queryBusy).catch(() => []);
    if (names.length === 0) await closeNow();
    else setBusy(names);
  }, []);

  useEffect(() => {
    void setGuard(true).catch(() => {}); // a host without the guard closes as before
  }, []);
  useHostSubscription(() => listen(CLOSE_REQUESTED_EVENT, () => void requestClose()), [requestClose]);

  const confirm = useCallback(() => {
    setBusy(null);
    void closeNow();
  }, []);
  const cancel = useCallback(() => setBusy(null), []);
  return { busy, requestClose, confirm, cancel };
}
