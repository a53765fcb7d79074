// The window-level key handler: applies the chord table to the workspace, settings and window.

import { shortcutFor, type Shortcut } from "./keyChords";
import { isTextEntryTarget } from "./shortcutTarget";
import type { ScrollbackCommand } from "../pane/scroll/scrollbackCommands";

/** The workspace as the key handler sees it. */
export interface KeyWorkspace {
  tabs: readonly { id: string; activeLeafId: string }[];
  activeTabId: string;
}

export type KeyAction =
  | { type: "NEW_TAB"; shellId?: string }
  | { type: "SELECT_TAB"; tabId: string }
  | { type: "CLOSE_PANE"; tabId: string; leafId: string }
  | { type: "MOVE_TAB"; tabId: string; toIndex: number };

/** Everything the handler reads and drives; read afresh at every key press. */
export interface KeyHandlerDeps {
  isMac: boolean;
  workspace: KeyWorkspace;
  dispatch: (action: KeyAction) => void;
  settings: { fontSize: number; defaultShellId: string; zenMode: boolean };
  update: (patch: { fontSize?: number; zenMode?: boolean }) => void;
  splitActivePane: (direction: "h" | "v") => void;
  cycleTab: (step: -1 | 1) => void;
  toggleFullscreen: () => void;
  togglePalette: () => void;
  toggleSidebar: () => void;
  newWindow: () => void;
  /** Puts the keyboard into the tab row. */
  focusTabs: () => void;
  /** Moves or clears the scrollback of a leaf's pane. */
  scrollback: (leafId: string, command: ScrollbackCommand) => void;
}

type KeyEventLike = Pick<KeyboardEvent, "key" | "code" | "ctrlKey" | "shiftKey" | "altKey" | "metaKey" | "target" | "preventDefault">;

/** Handles one key-down event; returns the shortcut it applied ("none" when it left the event alone). */
export function handleWindowKey(e: KeyEventLike, deps: KeyHandlerDeps): Shortcut {
  if (isTextEntryTarget(e.target)) return { kind: "none" };
  const { workspace: ws } = deps;
  const activeTab = ws.tabs.find((t) => t.id === ws.activeTabId);
  const shortcut = shortcutFor(e, {
    isMac: deps.isMac,
    tabCount: ws.tabs.length,
    hasActiveTab: activeTab !== undefined,
    fontSize: deps.settings.fontSize,
  });
  if (shortcut.kind === "none") return shortcut;
  e.preventDefault();
  switch (shortcut.kind) {
    case "swallow":
      break;
    case "toggle-palette":
      deps.togglePalette();
      break;
    case "toggle-sidebar":
      deps.toggleSidebar();
      break;
    case "select-tab":
      deps.dispatch({ type: "SELECT_TAB", tabId: ws.tabs[shortcut.index].id });
      break;
    case "font-size":
      deps.update({ fontSize: shortcut.size });
      break;
    case "toggle-fullscreen":
      deps.toggleFullscreen();
      break;
    case "new-tab": {
      // The setting is used as it is; the host falls back when the shell has gone.
      const shellId = deps.settings.defaultShellId;
      deps.dispatch(shellId ? { type: "NEW_TAB", shellId } : { type: "NEW_TAB" });
      break;
    }
    case "new-window":
      deps.newWindow();
      break;
    case "close-pane":
      if (activeTab) deps.dispatch({ type: "CLOSE_PANE", tabId: activeTab.id, leafId: activeTab.activeLeafId });
      break;
    case "split":
      deps.splitActivePane(shortcut.direction);
      break;
    case "toggle-zen":
      deps.update({ zenMode: !deps.settings.zenMode });
      break;
    case "cycle-tab":
      deps.cycleTab(shortcut.step);
      break;
    case "move-tab": {
      // Stops at either end: a tab moved past the last place does not reappear first.
      const index = ws.tabs.findIndex((t) => t.id === ws.activeTabId);
      const toIndex = index + shortcut.step;
      if (activeTab && toIndex >= 0 && toIndex < ws.tabs.length) deps.dispatch({ type: "MOVE_TAB", tabId: activeTab.id, toIndex });
      break;
    }
    case "focus-tabs":
      deps.focusTabs();
      break;
    case "scrollback":
      if (activeTab) deps.scrollback(activeTab.activeLeafId, shortcut.command);
      break;
  }
  return shortcut;
}
