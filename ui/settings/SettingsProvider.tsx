// Owner of the settings record: loads it once, saves it after every change, resolves the theme.

import { createContext, useCallback, useContext, useEffect, useLayoutEffect, useMemo, useRef, useState, type ReactNode } from "react";
import { invoke } from "../host";
import { sendQuickTerminal } from "./quickTerminalSync";
import { useSettledValue } from "./useSettledValue";
import { defaultSettings, type Settings } from "./settingsRecord";
import { documentStorage, loadSettings, parseSettings, saveSettings, SETTINGS_KEY } from "./settingsStorage";
import { changedFields } from "./sharedSettings";
import { sessionStore, SettingsSync, type SettingsAtStart } from "./settingsSync";
import { SettingsNotices, useNotices } from "./SettingsNotices";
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

/** Without a start record from the host (tests), this document's own copy, nothing to hand over. */
const localStart = (): SettingsAtStart => ({ settings: loadSettings(documentStorage()), changes: {}, error: null });

export function SettingsProvider({ children, start }: { children?: ReactNode; start?: SettingsAtStart }) {
  const [first] = useState(() => start ?? localStart());
  // The stored record; zen is kept apart (see `zen`) and is always off in it.
  const [record, setRecord] = useState<Settings>(() => withoutZen(first.settings));
  // Zen is this window's own: never stored nor shared, so another window keeps its chrome and a
  // new window starts without zen.
  const [zen, setZen] = useState(false);
  const [notices, notify] = useNotices();
  const [sync] = useState(() => new SettingsSync(invoke, notify, record, sessionStore()));
  const latest = useRef(record);
  latest.current = record;
  // The record last handed over (null before the first), and one taken from elsewhere that is
  // already at the host and must not be sent back.
  const previous = useRef<Settings | null>(null);
  const adopted = useRef<Settings | null>(null);

  useEffect(() => {
    if (first.error) sync.report(first.error);
  }, [first, sync]);

  // Also runs for the first record, so a repaired record replaces the stored one at once.
  // Before paint, so a chosen accent never flashes the default one first.
  useLayoutEffect(() => {
    document.documentElement.style.setProperty("--accent", record.accent);
    saveSettings(documentStorage(), record);
    sync.wrote(JSON.stringify(record));
    const before = previous.current;
    previous.current = record;
    if (adopted.current === record) sync.confirmed(record);
    else sync.save(before === null ? withoutZen(first.changes) : changedFields(before, record), record);
  }, [record, first, sync]);

  // Every window of this Torvo shares the storage: a change saved by another window applies here
  // at once. Our own saves raise no event here, and saving the same record again raises none there.
  // Other processes' changes are picked up when the window comes to the front.
  useEffect(() => {
    const adopt = (shared: Settings) => {
      const next = withoutZen(shared);
      adopted.current = next;
      setRecord(next);
    };
    const onStorage = (e: StorageEvent) => {
      if (e.key !== SETTINGS_KEY || e.storageArea !== documentStorage() || e.newValue === null) return;
      adopt(parseSettings(e.newValue));
    };
    const onFocus = () => {
      void sync.refresh(() => latest.current).then((record) => {
        if (record) adopt(record);
      });
    };
    window.addEventListener("storage", onStorage);
    window.addEventListener("focus", onFocus);
    return () => {
      window.removeEventListener("storage", onStorage);
      window.removeEventListener("focus", onFocus);
    };
  }, [sync]);

  const { quickTerminal, quickTerminalDock } = record;
  useEffect(() => {
    void sendQuickTerminal(invoke, quickTerminal, quickTerminalDock, (error) => notify(`Quick terminal unavailable: ${error}`));
  }, [quickTerminal, quickTerminalDock, notify]);

  // Zen changes come as plain patches (the key, the palette, the switch); a function patch sees
  // and changes the stored record only.
  const update = useCallback((patch: Partial<Settings> | ((old: Settings) => Partial<Settings>)) => {
    if (typeof patch === "function") {
      setRecord((old) => withoutZen({ ...old, ...patch(old) }));
      return;
    }
    const { zenMode, ...rest } = patch;
    if (zenMode !== undefined) setZen(zenMode);
    if (Object.keys(rest).length > 0) setRecord((old) => ({ ...old, ...rest }));
  }, []);
  const reset = useCallback(() => setRecord(defaultSettings()), []);

  const settings = useMemo(() => ({ ...record, zenMode: zen }), [record, zen]);
  const { themeName, customTheme } = settings;
  const theme = useMemo(() => resolveTheme(themeName, customTheme), [themeName, customTheme]);

  const paneFontFamily = useSettledValue(settings.fontFamily, FONT_SETTLE_MS);

  const value = useMemo(() => ({ settings, update, reset, theme, paneFontFamily }), [settings, update, reset, theme, paneFontFamily]);
  return (
    <SettingsContext.Provider value={value}>
      {children}
      <SettingsNotices notices={notices} />
    </SettingsContext.Provider>
  );
}

function withoutZen<T extends Partial<Settings>>(settings: T): T {
  return "zenMode" in settings ? { ...settings, zenMode: false } : settings;
}

export function useSettings(): SettingsContextValue {
  const value = useContext(SettingsContext);
  if (value === null) throw new Error("useSettings outside provider");
  return value;
}
