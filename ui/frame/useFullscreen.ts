// The window's last known fullscreen state: read at start and after every resize.

import { useState } from "react";
import { getCurrentWindow } from "../host/window";
import { useHostSubscription } from "../host/useHostSubscription";

export function useFullscreen(): boolean {
  const [fullscreen, setFullscreen] = useState(false);
  useHostSubscription((live) => {
    const win = getCurrentWindow();
    const read = () =>
      win.isFullscreen().then(
        (on) => live() && setFullscreen(on === true),
        () => {}, // keep the last known state
      );
    read();
    return win.onResized(() => void read());
  }, []);
  return fullscreen;
}
