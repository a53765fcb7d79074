// @vitest-environment jsdom
import { act } from "react";
import { createRoot, type Root } from "react-dom/client";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { FONT_SETTLE_MS, SettingsProvider, useSettings, type SettingsContextValue } from "./SettingsProvider";
import { defaultSettings } from "./settingsRecord";
import { SETTINGS_KEY } from "./settingsStorage";
import type { SettingsAtStart } from "./settingsSync";

const invoke = vi.hoisted(() => vi.fn<(cmd: string, args: Record<string, unknown>) => Promise<unknown>>());
vi.mock("../host", () => ({ invoke }));

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

let root: Root;
let container: HTMLElement;
let current: SettingsContextValue;

function Probe() {
  current = useSettings();
  return null;
}

function mount(start?: SettingsAtStart) {
  container = document.createElement("div");
  root = createRoot(container);
  act(() => root.render(<SettingsProvider start={start}><Probe /></SettingsProvider>));
}

const notices = () => [...container.querySelectorAll(".torvo-notice")].map((n) => n.textContent);
const saveCalls = () => invoke.mock.calls.filter(([cmd]) => cmd === "settings_save").map(([, args]) => JSON.parse(args.changes as string));

const stored = () => JSON.parse(localStorage.getItem(SETTINGS_KEY) ?? "null");
const accentVar = () => document.documentElement.style.getPropertyValue("--accent");
const quickCalls = () => invoke.mock.calls.filter(([cmd]) => cmd === "set_quick_terminal").map(([, args]) => args);

beforeEach(() => {
  localStorage.clear();
  document.documentElement.style.removeProperty("--accent");
  invoke.mockReset().mockResolvedValue(null);
});
afterEach(() => act(() => root.unmount()));

describe("SettingsProvider", () => {
  it("writes a repaired record back at start and sets the accent", () => {
    localStorage.setItem(SETTINGS_KEY, JSON.stringify({ accent: "#fb7185", fontSize: 200, bogus: true }));
    mount();
    expect(current.settings.fontSize).toBe(72);
    expect(stored()).toEqual({ ...defaultSettings(), accent: "#fb7185", fontSize: 72 });
    expect(accentVar()).toBe("#fb7185");
  });

  it("overwrites stored JSON null with the defaults", () => {
    localStorage.setItem(SETTINGS_KEY, "null");
    mount();
    expect(stored()).toEqual(defaultSettings());
  });

  it("sets the accent before writing on every update, and reset restores the defaults", () => {
    mount();
    const original = Storage.prototype.setItem;
    const accentAtWrite: string[] = [];
    const setItem = vi.spyOn(Storage.prototype, "setItem").mockImplementation(function (this: Storage, key, value) {
      if (key === SETTINGS_KEY) accentAtWrite.push(accentVar());
      original.call(this, key, value);
    });

    act(() => current.update({ accent: "#22d3ee", themeName: "Nord" }));
    expect(accentAtWrite).toEqual(["#22d3ee"]);
    expect(stored().themeName).toBe("Nord");
    expect(current.theme.background).toBe("#2e3440");

    act(() => current.reset());
    expect(accentAtWrite).toEqual(["#22d3ee", "#34d399"]);
    expect(stored()).toEqual(defaultSettings());
    expect(current.theme.background).toBe("#0a0a0b");
    setItem.mockRestore();
  });

  it("saves after an update that changes no value", () => {
    mount();
    const setItem = vi.spyOn(Storage.prototype, "setItem");
    act(() => current.update({ fontSize: current.settings.fontSize }));
    expect(setItem.mock.calls.filter(([key]) => key === SETTINGS_KEY)).toHaveLength(1);
    setItem.mockRestore();
  });

  it("keeps the theme object until the theme fields change", () => {
    mount();
    const before = current.theme;
    act(() => current.update({ fontSize: 20 }));
    expect(current.theme).toBe(before);
    act(() => current.update({ themeName: "Custom", customTheme: { background: "#111111", foreground: "#eeeeee", cursor: "#ffffff" } }));
    expect(current.theme.cursorAccent).toBe("#111111");
  });

  it("gives the panes a typed font family only once typing has paused", () => {
    vi.useFakeTimers();
    try {
      mount();
      const start = current.paneFontFamily;
      for (const text of ["H", "Ha", "Hac", "Hack"]) {
        act(() => current.update({ fontFamily: text }));
        act(() => vi.advanceTimersByTime(FONT_SETTLE_MS - 50));
        expect(current.paneFontFamily).toBe(start);
      }
      expect(current.settings.fontFamily).toBe("Hack");
      act(() => vi.advanceTimersByTime(50));
      expect(current.paneFontFamily).toBe("Hack");
    } finally {
      vi.useRealTimers();
    }
  });

  it("tells the host the quick-terminal pair at start and on each change of it only", () => {
    localStorage.setItem(SETTINGS_KEY, JSON.stringify({ quickTerminal: false, quickTerminalDock: true }));
    mount();
    expect(quickCalls()).toEqual([{ enabled: false, dock: true }]);
    act(() => current.update({ fontSize: 15, quickTerminal: false }));
    expect(quickCalls()).toHaveLength(1);
    act(() => current.update({ quickTerminal: true }));
    act(() => current.update({ quickTerminalDock: false }));
    expect(quickCalls()).toEqual([
      { enabled: false, dock: true },
      { enabled: true, dock: true },
      { enabled: true, dock: false },
    ]);
  });

  it("logs a refused quick-terminal key with the product prefix and says so in the window", async () => {
    const refusal = "cannot register the global shortcut Control+`: another application holds it";
    invoke.mockRejectedValue(refusal);
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    mount();
    await act(async () => {});
    expect(error).toHaveBeenCalledWith("[Torvo] quick terminal:", refusal);
    expect(notices()).toEqual([`Quick terminal unavailable: ${refusal}`]);
    error.mockRestore();
  });

  it("hands the host only what changed, starting with what the start merge found missing", async () => {
    mount({ settings: { ...defaultSettings(), crt: true }, changes: { crt: true }, error: null });
    act(() => current.update({ fontSize: 20, accent: defaultSettings().accent }));
    act(() => current.update({ fontSize: 20 }));
    act(() => current.reset());
    await act(async () => {});
    expect(saveCalls()).toEqual([{ crt: true }, { fontSize: 20 }, { fontSize: 13, crt: false }]);
    // What the page wrote last is noted for this session, to tell an edit behind its back.
    expect(JSON.parse(sessionStorage.getItem("torvo.settings.written") ?? "null")).toEqual(defaultSettings());
  });

  it("says once, in the window, that settings cannot be saved, and keeps them in force", async () => {
    const readOnly = "Settings cannot be saved: /home/u/.local/share/torvo is read-only";
    invoke.mockImplementation((cmd) => (cmd === "settings_save" ? Promise.reject(readOnly) : Promise.resolve(null)));
    mount({ settings: defaultSettings(), changes: {}, error: readOnly });
    await act(async () => {});
    act(() => current.update({ fontSize: 20 }));
    act(() => current.update({ fontSize: 21 }));
    await act(async () => {});
    expect(notices()).toEqual([readOnly]);
    expect(current.settings.fontSize).toBe(21);
  });

  it("takes a record another window saved, and ignores other keys, removals and other storage", () => {
    mount();
    const changed = { ...defaultSettings(), fontSize: 20, accent: "#34d399" };
    const other = (init: StorageEventInit) =>
      act(() => void window.dispatchEvent(new StorageEvent("storage", { storageArea: localStorage, ...init })));
    other({ key: "something.else", newValue: JSON.stringify({ ...changed, fontSize: 30 }) });
    other({ key: SETTINGS_KEY, newValue: null });
    other({ key: SETTINGS_KEY, newValue: JSON.stringify(changed), storageArea: sessionStorage });
    expect(current.settings).toEqual(defaultSettings());
    other({ key: SETTINGS_KEY, newValue: JSON.stringify(changed) });
    expect(current.settings).toEqual(changed);
    expect(accentVar()).toBe("#34d399");
    // A damaged record from elsewhere is repaired like a stored one, never taken as it is.
    other({ key: SETTINGS_KEY, newValue: JSON.stringify({ fontSize: 500 }) });
    expect(current.settings).toEqual({ ...defaultSettings(), fontSize: 72 });
  });

  it("keeps zen to this window: never stored, sent or taken from elsewhere, off at start", async () => {
    localStorage.setItem(SETTINGS_KEY, JSON.stringify({ ...defaultSettings(), zenMode: true }));
    mount({ settings: { ...defaultSettings(), zenMode: true }, changes: { zenMode: true }, error: null });
    expect(current.settings.zenMode).toBe(false);
    act(() => current.update({ zenMode: true }));
    expect(current.settings.zenMode).toBe(true);
    act(() => current.update({ zenMode: false, fontSize: 20 }));
    act(() => current.update({ zenMode: true }));
    expect(current.settings).toEqual({ ...defaultSettings(), fontSize: 20, zenMode: true });
    // Another window leaving or entering zen changes nothing here.
    act(() => void window.dispatchEvent(new StorageEvent("storage", { storageArea: localStorage, key: SETTINGS_KEY, newValue: JSON.stringify({ ...defaultSettings(), fontSize: 20, zenMode: false }) })));
    expect(current.settings.zenMode).toBe(true);
    await act(async () => {});
    expect(stored().zenMode).toBe(false);
    expect(saveCalls().every((changes) => !changes.zenMode)).toBe(true);
  });

  it("useSettings outside the provider fails", () => {
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    const el = document.createElement("div");
    root = createRoot(el);
    expect(() => act(() => root.render(<Probe />))).toThrow("useSettings outside provider");
    error.mockRestore();
  });
});
