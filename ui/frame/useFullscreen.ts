// The window's last known fullscreen and maximized states: read at start and after every resize.

import { useState } from "react";
import { getCurrentWindow } from "../host/window";
import { useHostSubscription } from "../host/useHostSubscription";

function useWindowState(read: () => Promise<boolean>): boolean {
  const [on, setOn] = useState(false);
  useHostSubscription((live) => {
    const check = () =>
      read().then(
        (value) => live() && setOn(value === true),
        () => {}, // keep the last known state
      );
    check();
    return getCurrentWindow().onResized(() => void check());
  }, []);
  return on;
}

export function useFullscreen(): boolean {
  return useWindowState(() => getCurrentWindow().isFullscreen());
}

export function useMaximized(): boolean {
  return useWindowState(() => getCurrentWindow().isMaximized());
}
