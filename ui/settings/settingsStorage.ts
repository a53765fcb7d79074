// Reading, repairing and writing the settings record in the web view's key-value storage.

import {
  CURSOR_STYLES,
  DEFAULT_CRT_INTENSITY,
  DEFAULT_GLOW_INTENSITY,
  defaultSettings,
  type CursorStyle,
  type Settings,
} from "./settingsRecord";

export const SETTINGS_KEY = "torvo.settings";

/** The part of local storage the settings use. */
export interface KeyValueStore {
  getItem(key: string): string | null;
  setItem(key: string, value: string): void;
}

/** The document's local storage, or none when the web view refuses access to it. */
export function documentStorage(): KeyValueStore | null {
  try {
    return window.localStorage;
  } catch {
    return null;
  }
}

type Loose = Record<string, unknown>;

function isObject(value: unknown): value is Loose {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

function text(value: unknown, fallback: string): string {
  return typeof value === "string" && value.trim() !== "" ? value : fallback;
}

function flag(value: unknown, fallback: boolean): boolean {
  return typeof value === "boolean" ? value : fallback;
}

function integer(value: unknown, fallback: number, min: number, max: number): number {
  if (typeof value !== "number" || !Number.isFinite(value)) return fallback;
  return Math.min(Math.max(Math.round(value), min), max);
}

/** An effect stored as on with intensity 0 would be invisible; it comes back at its default strength. */
function intensity(on: unknown, value: unknown, fallback: number): number {
  return integer(on === true && value === 0 ? fallback : value, fallback, 0, 100);
}

/**
 * Builds a valid record from any parsed value, field by field: what is valid is kept,
 * the rest takes its default, unknown fields are dropped.
 */
export function repairSettings(raw: unknown): Settings {
  const d = defaultSettings();
  if (!isObject(raw)) return d;
  const custom = isObject(raw.customTheme) ? raw.customTheme : {};
  return {
    accent: text(raw.accent, d.accent),
    themeName: text(raw.themeName, d.themeName),
    customTheme: {
      background: text(custom.background, d.customTheme.background),
      foreground: text(custom.foreground, d.customTheme.foreground),
      cursor: text(custom.cursor, d.customTheme.cursor),
    },
    zenMode: flag(raw.zenMode, d.zenMode),
    fontFamily: text(raw.fontFamily, d.fontFamily),
    fontSize: integer(raw.fontSize, d.fontSize, 6, 72),
    cursorStyle: CURSOR_STYLES.includes(raw.cursorStyle as CursorStyle)
      ? (raw.cursorStyle as CursorStyle)
      : d.cursorStyle,
    cursorBlink: flag(raw.cursorBlink, d.cursorBlink),
    scrollback: integer(raw.scrollback, d.scrollback, 0, 1_000_000),
    saveAltScreenToScrollback: flag(raw.saveAltScreenToScrollback, d.saveAltScreenToScrollback),
    copyOnSelect: flag(raw.copyOnSelect, d.copyOnSelect),
    rightClickPaste: flag(raw.rightClickPaste, d.rightClickPaste),
    confirmMultiLinePaste: flag(raw.confirmMultiLinePaste, d.confirmMultiLinePaste),
    programClipboard: flag(raw.programClipboard, d.programClipboard),
    keyboardProtocol: flag(raw.keyboardProtocol, d.keyboardProtocol),
    inlineImages: flag(raw.inlineImages, d.inlineImages),
    defaultShellId: typeof raw.defaultShellId === "string" ? raw.defaultShellId : d.defaultShellId,
    vignette: flag(raw.vignette, d.vignette),
    crt: flag(raw.crt, d.crt),
    crtIntensity: intensity(raw.crt, raw.crtIntensity, DEFAULT_CRT_INTENSITY),
    glow: flag(raw.glow, d.glow),
    glowIntensity: intensity(raw.glow, raw.glowIntensity, DEFAULT_GLOW_INTENSITY),
    fontLigatures: flag(raw.fontLigatures, d.fontLigatures),
    quickTerminal: flag(raw.quickTerminal, d.quickTerminal),
    quickTerminalDock: flag(raw.quickTerminalDock, d.quickTerminalDock),
    programNotifications: flag(raw.programNotifications, d.programNotifications),
    longCommandNotify: flag(raw.longCommandNotify, d.longCommandNotify),
    longCommandSeconds: integer(raw.longCommandSeconds, d.longCommandSeconds, 1, 86_400),
    restoreTabs: flag(raw.restoreTabs, d.restoreTabs),
  };
}

/** Parses stored text; nothing stored, empty text or malformed JSON gives the defaults. */
export function parseSettings(stored: string | null): Settings {
  if (!stored) return defaultSettings();
  try {
    return repairSettings(JSON.parse(stored));
  } catch {
    return defaultSettings();
  }
}

/** Loads the record; storage that cannot be read counts as empty. */
export function loadSettings(store: KeyValueStore | null): Settings {
  let stored: string | null = null;
  try {
    stored = store ? store.getItem(SETTINGS_KEY) : null;
  } catch {
    stored = null;
  }
  return parseSettings(stored);
}

/** Writes the whole record; a failed write leaves the running settings in force. */
export function saveSettings(store: KeyValueStore | null, settings: Settings): void {
  try {
    store?.setItem(SETTINGS_KEY, JSON.stringify(settings));
  } catch {
    // Full or unavailable storage: nothing useful to tell the user, the settings still apply now.
  }
}
