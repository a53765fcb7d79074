// Flips the window's fullscreen state; a failed read or set changes nothing and says nothing.

import { getCurrentWindow, type AppWindow } from "../host/window";

export function toggleFullscreen(win: Pick<AppWindow, "isFullscreen" | "setFullscreen"> = getCurrentWindow()): Promise<void> {
  return win
    .isFullscreen()
    .then((on) => win.setFullscreen(!on))
    .catch(() => {});
}
