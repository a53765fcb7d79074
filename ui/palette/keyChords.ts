// Turns a window key press into the shortcut it stands for (or none), per platform.

/** The parts of a keyboard event the shortcuts look at. */
export interface KeyPress {
  key: string;
  /** The physical key, when known. */
  code?: string;
  ctrlKey: boolean;
  shiftKey: boolean;
  altKey: boolean;
  metaKey: boolean;
}

/** What the shortcuts need to know of the application at the moment of the press. */
export interface ChordContext {
  isMac: boolean;
  tabCount: number;
  hasActiveTab: boolean;
  fontSize: number;
}

/**
 * The outcome of a press. Every kind except "none" cancels the event's default action;
 * "swallow" does nothing else.
 */
export type Shortcut =
  | { kind: "none" }
  | { kind: "swallow" }
  | { kind: "toggle-palette" }
  | { kind: "toggle-sidebar" }
  | { kind: "select-tab"; index: number }
  | { kind: "font-size"; size: number }
  | { kind: "toggle-fullscreen" }
  | { kind: "new-tab" }
  | { kind: "new-window" }
  | { kind: "close-pane" }
  | { kind: "split"; direction: "h" | "v" }
  | { kind: "toggle-zen" }
  | { kind: "cycle-tab"; step: -1 | 1 }
  | { kind: "move-tab"; step: -1 | 1 }
  | { kind: "focus-tabs" }
  | { kind: "scrollback"; command: "top" | "bottom" | "clear" | "copy-output" | "select-output" | "copy-command" };

/** Font sizes reachable from the keyboard and the palette. */
export const MIN_KEY_FONT_SIZE = 8;
export const MAX_KEY_FONT_SIZE = 32;
/** Size restored by Ctrl+0 and "Reset font size"; equals the settings default. */
export const RESET_FONT_SIZE = 13;

export function clampKeyFontSize(size: number): number {
  return Math.min(MAX_KEY_FONT_SIZE, Math.max(MIN_KEY_FONT_SIZE, Math.round(size)));
}

const NONE: Shortcut = { kind: "none" };

/** A state in which every chord of the table applies: nine tabs, one of them active. */
const EVERY_CHORD: Omit<ChordContext, "isMac"> = { tabCount: 9, hasActiveTab: true, fontSize: RESET_FONT_SIZE };

/**
 * Whether the table binds this press in some state of the application. The terminal leaves such
 * a press to the window even when it does nothing at the moment (Ctrl+4 with three tabs): a chord
 * that sometimes reaches the program would be unpredictable. "swallow" only keeps the web view
 * from acting and binds nothing.
 */
export function isBoundChord(e: KeyPress, isMac: boolean): boolean {
  const kind = shortcutFor(e, { ...EVERY_CHORD, isMac }).kind;
  return kind !== "none" && kind !== "swallow";
}

/** Rules in order; the first that applies decides. */
export function shortcutFor(e: KeyPress, ctx: ChordContext): Shortcut {
  const { isMac } = ctx;
  // This web view names Shift+Tab (ISO_Left_Tab) nothing at all; the physical key still says Tab.
  const k = (e.key === "Unidentified" && e.code === "Tab" ? "Tab" : e.key).toLowerCase();
  const primary = isMac ? e.metaKey : e.ctrlKey;

  const paletteChord = isMac
    ? e.metaKey && e.shiftKey && !e.ctrlKey
    : e.ctrlKey && e.shiftKey && !e.metaKey;
  if (paletteChord && !e.altKey && k === "p") return { kind: "toggle-palette" };

  // Keeps the web view from reloading the whole UI.
  if (e.ctrlKey && e.shiftKey && k === "r") return { kind: "swallow" };

  if (primary && e.key === "," && !e.shiftKey && !e.altKey) return { kind: "toggle-sidebar" };

  if (primary && !e.shiftKey && !e.altKey && /^[1-9]$/.test(e.key)) {
    const digit = Number(e.key);
    const index = digit === 9 ? ctx.tabCount - 1 : digit - 1;
    // A missing tab leaves the key to its default handling.
    return index >= 0 && index < ctx.tabCount ? { kind: "select-tab", index } : NONE;
  }

  if (!isMac && e.ctrlKey && !e.altKey && !e.metaKey) {
    if (e.key === "=" || e.key === "+") return { kind: "font-size", size: clampKeyFontSize(ctx.fontSize + 1) };
    // Not "_": Ctrl+_ is undo in readline, zsh and emacs.
    if (e.key === "-") return { kind: "font-size", size: clampKeyFontSize(ctx.fontSize - 1) };
    if (e.key === "0") return { kind: "font-size", size: RESET_FONT_SIZE };
  }

  const fullscreenChord = isMac
    ? e.ctrlKey && e.metaKey && k === "f"
    : e.key === "F11" && !e.ctrlKey && !e.shiftKey && !e.altKey && !e.metaKey;
  if (fullscreenChord) return { kind: "toggle-fullscreen" };

  // Where the keyboard enters the tab row.
  if (e.key === "F6" && !e.ctrlKey && !e.shiftKey && !e.altKey && !e.metaKey) return { kind: "focus-tabs" };

  const tabChord = linuxTabChord(e, k);
  if (tabChord) return tabChord;

  return commandChord(e, k, ctx);
}

/** The tab keys of other Linux terminals: Ctrl+PageUp/PageDown, Ctrl+(Shift+)Tab, and with Shift the moves. */
function linuxTabChord(e: KeyPress, k: string): Shortcut | null {
  if (!e.ctrlKey || e.altKey || e.metaKey) return null;
  if (k === "pageup" || k === "pagedown") {
    const step = k === "pageup" ? -1 : 1;
    return e.shiftKey ? { kind: "move-tab", step } : { kind: "cycle-tab", step };
  }
  if (k === "tab") return { kind: "cycle-tab", step: e.shiftKey ? -1 : 1 };
  return null;
}

/** Tab and pane chords: Ctrl+Shift everywhere, and Command on macOS. */
function commandChord(e: KeyPress, k: string, ctx: ChordContext): Shortcut {
  const ctrlShift = e.ctrlKey && e.shiftKey;
  const command = ctx.isMac && e.metaKey && !e.ctrlKey && !e.altKey;
  if (!ctrlShift && !command) return NONE;
  // Command+Shift is reserved for splitting down and the Shift-arrow tab moves.
  if (command && e.shiftKey && k !== "d" && k !== "arrowleft" && k !== "arrowright") return NONE;

  if (k === "t") return { kind: "new-tab" };
  if (k === "n" && ctrlShift) return { kind: "new-window" };
  if (k === "w" && ctx.hasActiveTab) return { kind: "close-pane" };
  if (ctx.hasActiveTab) {
    if (command && k === "d") return { kind: "split", direction: e.shiftKey ? "v" : "h" };
    if (ctrlShift && k === "d") return { kind: "split", direction: "h" };
    if (ctrlShift && k === "e") return { kind: "split", direction: "v" };
  }
  if (k === "z" && ctrlShift) return { kind: "toggle-zen" };
  // Plain Shift+Home/End belong to the programs; with Ctrl they reach the whole scrollback.
  if (ctrlShift && ctx.hasActiveTab) {
    if (k === "home") return { kind: "scrollback", command: "top" };
    if (k === "end") return { kind: "scrollback", command: "bottom" };
    if (k === "k") return { kind: "scrollback", command: "clear" };
    // A command as a unit: its Output, a Selection of it, its command Line.
    if (k === "o") return { kind: "scrollback", command: "copy-output" };
    if (k === "s") return { kind: "scrollback", command: "select-output" };
    if (k === "l") return { kind: "scrollback", command: "copy-command" };
  }
  if (k === "arrowleft" || k === "arrowright") {
    if (ctx.tabCount < 2) return NONE;
    return { kind: "cycle-tab", step: k === "arrowleft" ? -1 : 1 };
  }
  return NONE;
}
