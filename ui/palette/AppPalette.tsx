// The application root's palette: builds the command list while open and returns the focus on close.

import { useCallback, useEffect, useMemo, useRef, type Dispatch, type SetStateAction } from "react";
import { isMac } from "../host/platform";
import { useSettings } from "../settings/SettingsProvider";
import { THEME_NAMES } from "../settings/themes";
import { TAB_COLOURS } from "../workspace/tabColours";
import { tabDisplayTitle } from "../workspace/tabTitle";
import type { ShellInfo } from "../workspace/types";
import { useStore, useWorkspaceCommands } from "../workspace/WorkspaceProvider";
import { buildCommands } from "./buildCommands";
import { runScrollback } from "../pane/scroll/scrollbackCommands";
import { CommandPalette } from "./CommandPalette";
import { focusLeafIfIdle } from "./focusLeaf";
import { openNewWindow } from "./openNewWindow";
import { toggleFullscreen } from "./toggleFullscreen";

/** Window event that puts a tab's label into rename mode; its detail is the tab id. */
export const RENAME_TAB_EVENT = "torvo:rename-tab";

export interface AppPaletteProps {
  open: boolean;
  setOpen: Dispatch<SetStateAction<boolean>>;
  setSidebarOpen: Dispatch<SetStateAction<boolean>>;
  /** The root's shell list (from `list_shells`), for labels and the per-shell new-tab rows. */
  shells: readonly ShellInfo[];
}

export function AppPalette(props: AppPaletteProps) {
  // Only the latest closing returns the focus: after a slow frame, an earlier closing's
  // return would otherwise land first, on a leaf that is no longer the active one.
  const pendingFocus = useRef<number | null>(null);
  const cancelFocus = useCallback(() => {
    if (pendingFocus.current !== null) cancelAnimationFrame(pendingFocus.current);
    pendingFocus.current = null;
  }, []);
  const returnFocus = useCallback(
    (leafId: string | undefined) => {
      cancelFocus();
      pendingFocus.current = requestAnimationFrame(() => {
        pendingFocus.current = null;
        focusLeafIfIdle(leafId);
      });
    },
    [cancelFocus],
  );
  useEffect(() => cancelFocus, [cancelFocus]);

  // The list exists only while the palette is open.
  return props.open ? <OpenPalette {...props} returnFocus={returnFocus} /> : null;
}

interface OpenPaletteProps extends AppPaletteProps {
  /** On the next frame, focuses the leaf's terminal if nothing else took the focus. */
  returnFocus: (leafId: string | undefined) => void;
}

function OpenPalette({ setOpen, setSidebarOpen, shells, returnFocus }: OpenPaletteProps) {
  const { state, dispatch } = useStore();
  const { settings, update } = useSettings();
  const { splitActivePane, cycleTab } = useWorkspaceCommands();

  const commands = useMemo(
    () =>
      buildCommands(
        {
          isMac,
          tabs: state.tabs,
          activeTabId: state.activeTabId,
          settings,
          shells,
          themeNames: THEME_NAMES,
          tabColours: TAB_COLOURS,
          tabLabel: (tab) => tabDisplayTitle(tab, shells),
        },
        {
          dispatch,
          update,
          splitActivePane: (direction) => void splitActivePane(direction),
          cycleTab,
          toggleFullscreen: () => void toggleFullscreen(),
          openSidebar: () => setSidebarOpen(true),
          newWindow: () => void openNewWindow(),
          scrollback: runScrollback,
          renameTab: (tabId) => window.dispatchEvent(new CustomEvent(RENAME_TAB_EVENT, { detail: tabId })),
        },
      ),
    [state, settings, shells, dispatch, update, splitActivePane, cycleTab, setSidebarOpen],
  );

  const close = () => {
    const leafId = state.tabs.find((t) => t.id === state.activeTabId)?.activeLeafId;
    setOpen(false);
    // After the palette has gone: its input took the focus with it, unless a command moved it on purpose.
    returnFocus(leafId);
  };

  return <CommandPalette commands={commands} onClose={close} />;
}
