// Asks the host once whether a newer version is published.

import { useEffect, useState } from "react";
import { invoke } from "../host";
import { asUpdate, type UpdateInfo } from "./UpdateBanner";

export function useUpdateCheck(): [UpdateInfo | null, () => void] {
  const [update, setUpdate] = useState<UpdateInfo | null>(null);
  useEffect(() => {
    let live = true;
    invoke("check_update").then(
      (value) => live && setUpdate(asUpdate(value)),
      () => {}, // no banner; the check is a courtesy
    );
    return () => {
      live = false;
    };
  }, []);
  return [update, () => setUpdate(null)];
}
