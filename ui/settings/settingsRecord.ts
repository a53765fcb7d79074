// The user's preferences: the record, its defaults and the fixed choices offered for some fields.

export const CURSOR_STYLES = ["bar", "block", "underline"] as const;
export type CursorStyle = (typeof CURSOR_STYLES)[number];

export interface CustomTheme {
  background: string;
  foreground: string;
  cursor: string;
}

/** Field order is the order of the stored JSON text. */
export interface Settings {
  accent: string;
  themeName: string;
  customTheme: CustomTheme;
  zenMode: boolean;
  fontFamily: string;
  fontSize: number;
  cursorStyle: CursorStyle;
  cursorBlink: boolean;
  scrollback: number;
  saveAltScreenToScrollback: boolean;
  copyOnSelect: boolean;
  rightClickPaste: boolean;
  /** Ask before a multi-line paste into a program that would run each line as it arrives. */
  confirmMultiLinePaste: boolean;
  /** Programs may set the clipboard (OSC 52); they can never read it. */
  programClipboard: boolean;
  /** Programs may turn on the progressive keyboard protocol (Ctrl+I apart from Tab, key releases). */
  keyboardProtocol: boolean;
  /** Programs may draw pictures in the pane (sixel, OSC 1337 inline files). */
  inlineImages: boolean;
  /** Empty means automatic (the host's default shell). */
  defaultShellId: string;
  vignette: boolean;
  crt: boolean;
  crtIntensity: number;
  glow: boolean;
  glowIntensity: number;
  /** Whether the font joins sequences such as "->" and "!=" into one glyph. */
  fontLigatures: boolean;
  quickTerminal: boolean;
  quickTerminalDock: boolean;
  /** Programs may show desktop notifications (OSC 9, OSC 777). */
  programNotifications: boolean;
  /** A desktop notification when a command that ran at least `longCommandSeconds` ends. */
  longCommandNotify: boolean;
  longCommandSeconds: number;
  /** Quitting keeps the windows, tabs and panes; the next start brings them back. */
  restoreTabs: boolean;
}

export const DEFAULT_ACCENT = "#34d399";
export const DEFAULT_FONT_SIZE = 13;
export const DEFAULT_CRT_INTENSITY = 45;
export const DEFAULT_GLOW_INTENSITY = 55;
/** Long enough that builds, tests and downloads count, short enough that `ls` never does. */
export const DEFAULT_LONG_COMMAND_SECONDS = 10;

/** A fresh default record (fresh so that a reset is always a change that gets saved). */
export function defaultSettings(): Settings {
  return {
    accent: DEFAULT_ACCENT,
    themeName: "Obsidian",
    customTheme: { background: "#0a0a0b", foreground: "#e4e4e7", cursor: "#fafafa" },
    zenMode: false,
    fontFamily: "JetBrains Mono",
    fontSize: DEFAULT_FONT_SIZE,
    cursorStyle: "bar",
    cursorBlink: true,
    scrollback: 10000,
    saveAltScreenToScrollback: true,
    copyOnSelect: false,
    rightClickPaste: true,
    confirmMultiLinePaste: true,
    programClipboard: true,
    keyboardProtocol: true,
    inlineImages: true,
    defaultShellId: "",
    vignette: false,
    crt: false,
    crtIntensity: DEFAULT_CRT_INTENSITY,
    glow: false,
    glowIntensity: DEFAULT_GLOW_INTENSITY,
    fontLigatures: true,
    quickTerminal: true,
    quickTerminalDock: false,
    programNotifications: true,
    longCommandNotify: true,
    longCommandSeconds: DEFAULT_LONG_COMMAND_SECONDS,
    restoreTabs: false,
  };
}

/** Swatches of the settings panel; any other colour may be picked. */
export const ACCENT_PRESETS: readonly string[] = [
  "#34d399",
  "#10b981",
  "#22d3ee",
  "#38bdf8",
  "#a78bfa",
  "#f472b6",
  "#fbbf24",
  "#fb7185",
];

/** Suggestions of the font field; any name is accepted. */
export const FONT_PRESETS: readonly string[] = [
  "JetBrains Mono",
  "Cascadia Mono",
  "Cascadia Code",
  "Fira Code",
  "Hack",
  "Menlo",
  "Consolas",
  "Courier New",
];
