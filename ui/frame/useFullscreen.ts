// The window's last known fullscreen state: read at start and after every resize.

import { useEffect, useState } from "react";
import { getCurrentWindow } from "../host/window";

export function useFullscreen(): boolean {
  const [fullscreen, setFullscreen] = useState(false);
  useEffect(() => {
    const win = getCurrentWindow();
    let live = true;
    const read = () =>
      win.isFullscreen().then(
        (on) => live && setFullscreen(on === true),
        () => {}, // keep the last known state
      );
    read();
    let unlisten: (() => void) | null = null;
    win.onResized(() => void read()).then(
      (off) => {
        if (live) unlisten = off;
        else off(); // the root went away before the subscription answered
      },
      () => {},
    );
    return () => {
      live = false;
      unlisten?.();
    };
  }, []);
  return fullscreen;
}
