// Asks the host once whether a newer version is published, a moment after the window started.

import { useEffect, useState } from "react";
import { invoke } from "../host";
import { asUpdate, type UpdateInfo } from "./UpdateBanner";

/**
 * How long after the page starts the check runs: the host fetches in a child process, which
 * would otherwise compete with the first pane's start for the CPU.
 */
export const UPDATE_CHECK_DELAY_MS = 3000;

export function useUpdateCheck(): [UpdateInfo | null, () => void] {
  const [update, setUpdate] = useState<UpdateInfo | null>(null);
  useEffect(() => {
    let live = true;
    const timer = setTimeout(() => {
      invoke("check_update").then(
        (value) => live && setUpdate(asUpdate(value)),
        () => {}, // no banner; the check is a courtesy
      );
    }, UPDATE_CHECK_DELAY_MS);
    return () => {
      live = false;
      clearTimeout(timer);
    };
  }, []);
  return [update, () => setUpdate(null)];
}
