// Installs the window key handler for as long as the application root is mounted.

import { useEffect, useRef, type Dispatch, type SetStateAction } from "react";
import { isMac } from "../host/platform";
import { useSettings } from "../settings/SettingsProvider";
import { useStore, useWorkspaceCommands } from "../workspace/WorkspaceProvider";
import { focusTabRow } from "../frame/tabRowKeys";
import { openNewWindow } from "./openNewWindow";
import { toggleFullscreen } from "./toggleFullscreen";
import { runScrollback } from "../pane/scroll/scrollbackCommands";
import { handleWindowKey, type KeyHandlerDeps } from "./windowKeys";

export interface KeyHandlerFlags {
  setPaletteOpen: Dispatch<SetStateAction<boolean>>;
  setSidebarOpen: Dispatch<SetStateAction<boolean>>;
}

export function useKeyHandler({ setPaletteOpen, setSidebarOpen }: KeyHandlerFlags): void {
  const { state, dispatch } = useStore();
  const { settings, update } = useSettings();
  const { splitActivePane, cycleTab } = useWorkspaceCommands();

  // One listener for the root's whole life, always acting on the latest workspace and settings.
  const deps = useRef<KeyHandlerDeps>(null!);
  deps.current = {
    isMac,
    workspace: state,
    dispatch,
    settings,
    update,
    splitActivePane: (direction) => void splitActivePane(direction),
    cycleTab,
    toggleFullscreen: () => void toggleFullscreen(),
    togglePalette: () => setPaletteOpen((open) => !open),
    toggleSidebar: () => setSidebarOpen((open) => !open),
    newWindow: () => void openNewWindow(),
    focusTabs: () => void focusTabRow(),
    scrollback: runScrollback,
  };

  useEffect(() => {
    const onKeyDown = (e: KeyboardEvent) => void handleWindowKey(e, deps.current);
    window.addEventListener("keydown", onKeyDown);
    return () => window.removeEventListener("keydown", onKeyDown);
  }, []);
}
