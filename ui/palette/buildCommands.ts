// Builds the command palette's list from the current workspace, settings and shells.

import { clampKeyFontSize, RESET_FONT_SIZE } from "./keyChords";
import type { PaletteCommand } from "./PaletteCommand";

/** The workspace as the palette sees it. */
export interface PaletteTab {
  id: string;
  color?: string;
  activeLeafId: string;
}

/** The workspace actions the palette sends. */
export type PaletteAction =
  | { type: "NEW_TAB"; shellId?: string }
  | { type: "SELECT_TAB"; tabId: string }
  | { type: "CLOSE_PANE"; tabId: string; leafId: string }
  | { type: "SET_TAB_COLOR"; tabId: string; color?: string };

/** The settings fields the palette reads and toggles. */
export interface PaletteSettings {
  defaultShellId: string;
  themeName: string;
  glow: boolean;
  crt: boolean;
  vignette: boolean;
  fontSize: number;
  zenMode: boolean;
  quickTerminal: boolean;
}

export interface PaletteInputs<T extends PaletteTab> {
  isMac: boolean;
  tabs: readonly T[];
  activeTabId: string;
  settings: PaletteSettings;
  shells: readonly { id: string; name: string }[];
  /** Built-in theme names in menu order. */
  themeNames: readonly string[];
  tabColours: readonly { name: string; value: string }[];
  tabLabel: (tab: T) => string;
}

export interface PaletteOperations {
  dispatch: (action: PaletteAction) => void;
  update: (patch: Partial<PaletteSettings>) => void;
  splitActivePane: (direction: "h" | "v") => void;
  cycleTab: (step: -1 | 1) => void;
  toggleFullscreen: () => void;
  openSidebar: () => void;
  newWindow: () => void;
  /** Puts a tab's label into rename mode (the tab bar listens for this). */
  renameTab: (tabId: string) => void;
  /** Moves or clears the scrollback of a leaf's pane. */
  scrollback: (leafId: string, command: "top" | "bottom" | "clear" | "copy-output" | "select-output" | "copy-command") => void;
}

/** Tabs from the ninth on have no digit chord, so no hint. */
const HINTED_TABS = 8;

export function buildCommands<T extends PaletteTab>(inp: PaletteInputs<T>, ops: PaletteOperations): PaletteCommand[] {
  const { isMac, settings: s } = inp;
  const prefix = isMac ? "⌘" : "Ctrl+Shift+";
  const current = inp.tabs.find((t) => t.id === inp.activeTabId);
  // Commands on the current tab do nothing when there is none.
  const onCurrent = (act: (tab: T) => void) => () => {
    if (current) act(current);
  };
  const newTab = (shellId?: string) => ops.dispatch(shellId ? { type: "NEW_TAB", shellId } : { type: "NEW_TAB" });
  const toggle = (on: boolean) => (on ? "Turn off" : "Turn on");

  const list: PaletteCommand[] = [
    { id: "new-tab", group: "Tab", label: "New tab", hint: prefix + "T", run: () => newTab(s.defaultShellId || undefined) },
  ];
  if (inp.shells.length > 1) {
    for (const shell of inp.shells) {
      list.push({ id: "new-tab-" + shell.id, group: "Tab", label: "New tab with " + shell.name, run: () => newTab(shell.id) });
    }
  }
  list.push(
    { id: "split-right", group: "Pane", label: "Split right", hint: prefix + "D", run: () => ops.splitActivePane("h") },
    { id: "split-down", group: "Pane", label: "Split down", hint: isMac ? "⌘⇧D" : "Ctrl+Shift+E", run: () => ops.splitActivePane("v") },
    {
      id: "close-pane", group: "Pane", label: "Close pane", hint: prefix + "W",
      run: onCurrent((tab) => ops.dispatch({ type: "CLOSE_PANE", tabId: tab.id, leafId: tab.activeLeafId })),
    },
    { id: "scroll-top", group: "Pane", label: "Scroll to top", hint: "Ctrl+Shift+Home", run: onCurrent((tab) => ops.scrollback(tab.activeLeafId, "top")) },
    {
      id: "scroll-bottom", group: "Pane", label: "Scroll to bottom", hint: "Ctrl+Shift+End",
      run: onCurrent((tab) => ops.scrollback(tab.activeLeafId, "bottom")),
    },
    {
      id: "clear-scrollback", group: "Pane", label: "Clear scrollback", hint: "Ctrl+Shift+K",
      run: onCurrent((tab) => ops.scrollback(tab.activeLeafId, "clear")),
    },
    {
      id: "copy-output", group: "Pane", label: "Copy last command's output", hint: "Ctrl+Shift+O",
      run: onCurrent((tab) => ops.scrollback(tab.activeLeafId, "copy-output")),
    },
    {
      id: "select-output", group: "Pane", label: "Select command output", hint: "Ctrl+Shift+S",
      run: onCurrent((tab) => ops.scrollback(tab.activeLeafId, "select-output")),
    },
    {
      id: "copy-command", group: "Pane", label: "Copy last command", hint: "Ctrl+Shift+L",
      run: onCurrent((tab) => ops.scrollback(tab.activeLeafId, "copy-command")),
    },
    { id: "rename-tab", group: "Tab", label: "Rename tab", run: onCurrent((tab) => ops.renameTab(tab.id)) },
    { id: "next-tab", group: "Tab", label: "Next tab", run: () => ops.cycleTab(1) },
    { id: "prev-tab", group: "Tab", label: "Previous tab", run: () => ops.cycleTab(-1) },
  );
  inp.tabs.forEach((tab, i) => {
    list.push({
      id: "goto-" + tab.id,
      group: "Go to",
      label: inp.tabLabel(tab),
      hint: i < HINTED_TABS ? (isMac ? "⌘" : "Ctrl+") + (i + 1) : undefined,
      swatch: tab.color,
      run: () => ops.dispatch({ type: "SELECT_TAB", tabId: tab.id }),
    });
  });
  for (const colour of inp.tabColours) {
    list.push({
      id: "color-" + colour.value, group: "Colour", label: "Tab colour: " + colour.name, swatch: colour.value,
      run: onCurrent((tab) => ops.dispatch({ type: "SET_TAB_COLOR", tabId: tab.id, color: colour.value })),
    });
  }
  list.push({
    id: "color-default", group: "Colour", label: "Tab colour: Default",
    run: onCurrent((tab) => ops.dispatch({ type: "SET_TAB_COLOR", tabId: tab.id })),
  });
  for (const name of inp.themeNames) {
    list.push({
      id: "theme-" + name, group: "Theme", label: name, hint: name === s.themeName ? "current" : undefined,
      run: () => ops.update({ themeName: name }),
    });
  }
  // Only the on/off flags change: a zero intensity stays zero.
  list.push(
    { id: "glow", group: "Effect", label: toggle(s.glow) + " text glow", run: () => ops.update({ glow: !s.glow }) },
    { id: "crt", group: "Effect", label: toggle(s.crt) + " CRT scanlines", run: () => ops.update({ crt: !s.crt }) },
    { id: "vignette", group: "Effect", label: toggle(s.vignette) + " vignette", run: () => ops.update({ vignette: !s.vignette }) },
    { id: "font-up", group: "View", label: "Increase font size", run: () => ops.update({ fontSize: clampKeyFontSize(s.fontSize + 1) }) },
    { id: "font-down", group: "View", label: "Decrease font size", run: () => ops.update({ fontSize: clampKeyFontSize(s.fontSize - 1) }) },
    { id: "font-reset", group: "View", label: "Reset font size", run: () => ops.update({ fontSize: RESET_FONT_SIZE }) },
    {
      id: "zen", group: "View", label: (s.zenMode ? "Exit" : "Enter") + " zen mode", hint: "Ctrl+Shift+Z",
      run: () => ops.update({ zenMode: !s.zenMode }),
    },
    { id: "fullscreen", group: "View", label: "Toggle fullscreen", hint: isMac ? "⌃⌘F" : "F11", run: ops.toggleFullscreen },
    {
      id: "quick", group: "App", label: (s.quickTerminal ? "Disable" : "Enable") + " quick terminal (Ctrl+`)",
      run: () => ops.update({ quickTerminal: !s.quickTerminal }),
    },
    { id: "new-window", group: "App", label: "New Window", hint: "Ctrl+Shift+N", run: ops.newWindow },
    { id: "settings", group: "App", label: "Open settings", hint: isMac ? "⌘," : "Ctrl+,", run: ops.openSidebar },
  );
  return list;
}
