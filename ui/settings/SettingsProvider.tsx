// Owner of the settings record: loads it once, saves it after every change, resolves the theme.

import { createContext, useCallback, useContext, useEffect, useLayoutEffect, useMemo, useState, type ReactNode } from "react";
import { invoke } from "../host";
import { sendQuickTerminal } from "./quickTerminalSync";
import { useSettledValue } from "./useSettledValue";
import { defaultSettings, type Settings } from "./settingsRecord";
import { documentStorage, loadSettings, parseSettings, saveSettings, SETTINGS_KEY } from "./settingsStorage";
import { resolveTheme, type TerminalTheme } from "./themes";
import "./settings.css";

export interface SettingsContextValue {
  settings: Settings;
  /**
   * Shallow merge; values are trusted (the controls keep them in range). A function patch is
   * given the latest record, for changes that build on it (several wheel turns in one frame).
   */
  update: (patch: Partial<Settings> | ((old: Settings) => Partial<Settings>)) => void;
  reset: () => void;
  theme: TerminalTheme;
  /** The font family the panes draw with: the setting once typing in it has paused. */
  paneFontFamily: string;
}

/** How long the font family must stay unchanged before the panes measure and refit for it. */
export const FONT_SETTLE_MS = 400;

const SettingsContext = createContext<SettingsContextValue | null>(null);

export function SettingsProvider({ children }: { children?: ReactNode }) {
  const [settings, setSettings] = useState<Settings>(() => loadSettings(documentStorage()));

  // Also runs for the first record, so a repaired record replaces the stored one at once.
  // Before paint, so a chosen accent never flashes the default one first.
  useLayoutEffect(() => {
    document.documentElement.style.setProperty("--accent", settings.accent);
    saveSettings(documentStorage(), settings);
  }, [settings]);

  // Every window of this Torvo shares the storage: a change saved by another window applies here
  // at once. Our own saves raise no event here, and saving the same record again raises none there.
  useEffect(() => {
    const onStorage = (e: StorageEvent) => {
      if (e.key !== SETTINGS_KEY || e.storageArea !== documentStorage() || e.newValue === null) return;
      setSettings(parseSettings(e.newValue));
    };
    window.addEventListener("storage", onStorage);
    return () => window.removeEventListener("storage", onStorage);
  }, []);

  const { quickTerminal, quickTerminalDock } = settings;
  useEffect(() => {
    void sendQuickTerminal(invoke, quickTerminal, quickTerminalDock);
  }, [quickTerminal, quickTerminalDock]);

  const update = useCallback(
    (patch: Partial<Settings> | ((old: Settings) => Partial<Settings>)) =>
      setSettings((old) => ({ ...old, ...(typeof patch === "function" ? patch(old) : patch) })),
    [],
  );
  const reset = useCallback(() => setSettings(defaultSettings()), []);

  const { themeName, customTheme } = settings;
  const theme = useMemo(() => resolveTheme(themeName, customTheme), [themeName, customTheme]);

  const paneFontFamily = useSettledValue(settings.fontFamily, FONT_SETTLE_MS);

  const value = useMemo(() => ({ settings, update, reset, theme, paneFontFamily }), [settings, update, reset, theme, paneFontFamily]);
  return <SettingsContext.Provider value={value}>{children}</SettingsContext.Provider>;
}

export function useSettings(): SettingsContextValue {
  const value = useContext(SettingsContext);
  if (value === null) throw new Error("useSettings outside provider");
  return value;
}
