// The application root: frame, palette and the pane area, under the settings, workspace and slots owners.

import { useEffect, useState } from "react";
import { invoke } from "./host";
import { useStore } from "./workspace/WorkspaceProvider";
import type { ShellInfo } from "./workspace/types";
import { AppPalette, useKeyHandler } from "./palette";
import { AppPaneArea } from "./AppPaneArea";
import { AppTerminals } from "./AppTerminals";
import "./App.css";

export function AppRoot() {
  const { state, dispatch } = useStore();
  const [sidebarOpen, setSidebarOpen] = useState(false);
  const [paletteOpen, setPaletteOpen] = useState(false);
  const [shells, setShells] = useState<ShellInfo[]>([]);

  useKeyHandler({ setPaletteOpen, setSidebarOpen });

  useEffect(() => {
    let live = true;
    invoke<ShellInfo[]>("list_shells").then(
      (list) => {
        if (live && Array.isArray(list)) setShells(list);
      },
      () => {}, // an empty list still lets the user open tabs with the default shell
    );
    return () => {
      live = false;
    };
  }, []);

  void sidebarOpen; // read by the side panel once it exists

  return (
    <div className="torvo-root">
      {/* Title bar with the tab bar, zen strip and update banner go here, above the panes. */}
      <AppPalette open={paletteOpen} setOpen={setPaletteOpen} setSidebarOpen={setSidebarOpen} shells={shells} />
      <AppPaneArea tabs={state.tabs} activeTabId={state.activeTabId} />
      <AppTerminals tabs={state.tabs} activeTabId={state.activeTabId} dispatch={dispatch} />
      {/* The settings side panel goes here, after the panes. */}
    </div>
  );
}
