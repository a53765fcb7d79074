import { describe, expect, it } from "vitest";
import { defaultSettings, type Settings } from "./settingsRecord";
import { SETTINGS_KEY, loadSettings, parseSettings, repairSettings, saveSettings, type KeyValueStore } from "./settingsStorage";

const D = defaultSettings();

describe("parseSettings: whole-record fallbacks", () => {
  it.each([
    ["nothing stored", null],
    ["empty text", ""],
    ["JSON null", "null"],
    ["JSON number", "42"],
    ["JSON string", '"hello"'],
    ["JSON boolean", "true"],
    ["JSON array", "[1,2]"],
    ["not JSON", "{accent: oops"],
  ])("%s gives the defaults", (_name, stored) => {
    expect(parseSettings(stored)).toEqual(D);
  });

  it("keeps a valid record as it is, in field order", () => {
    const stored: Settings = { ...D, accent: "#fb7185", fontSize: 16, cursorStyle: "block", defaultShellId: "zsh", zenMode: true };
    const text = JSON.stringify(stored);
    expect(JSON.stringify(parseSettings(text))).toBe(text);
  });
});

describe("repairSettings: field by field", () => {
  it.each<[string, Record<string, unknown>, Partial<Settings>]>([
    ["fontSize rounds", { fontSize: 12.6 }, { fontSize: 13 }],
    ["fontSize clamps high", { fontSize: 200 }, { fontSize: 72 }],
    ["fontSize clamps low", { fontSize: 2 }, { fontSize: 6 }],
    ["fontSize as a string is the default", { fontSize: "14" }, { fontSize: 13 }],
    ["scrollback clamps", { scrollback: 5e9 }, { scrollback: 1_000_000 }],
    ["scrollback negative clamps to 0", { scrollback: -10 }, { scrollback: 0 }],
    ["non-finite numbers are the default", { scrollback: null, fontSize: Infinity }, { scrollback: 10000, fontSize: 13 }],
    ["crt on with 0 intensity revives to 45", { crt: true, crtIntensity: 0 }, { crt: true, crtIntensity: 45 }],
    ["crt off with 0 intensity keeps 0", { crt: false, crtIntensity: 0 }, { crt: false, crtIntensity: 0 }],
    ["crt on with negative intensity clamps to 0", { crt: true, crtIntensity: -5 }, { crt: true, crtIntensity: 0 }],
    ["glow on with 0 intensity revives to 55", { glow: true, glowIntensity: 0 }, { glow: true, glowIntensity: 55 }],
    ["glow as a truthy string does not revive", { glow: "yes", glowIntensity: 0 }, { glow: false, glowIntensity: 0 }],
    ["intensity clamps to 100", { glowIntensity: 150.4 }, { glowIntensity: 100 }],
    ["unknown cursor style is bar", { cursorStyle: "beam" }, { cursorStyle: "bar" }],
    ["cursor style keeps a known value", { cursorStyle: "underline" }, { cursorStyle: "underline" }],
    ["numeric defaultShellId is empty", { defaultShellId: 3 }, { defaultShellId: "" }],
    ["empty defaultShellId is kept", { defaultShellId: "" }, { defaultShellId: "" }],
    ["blank accent is the default", { accent: "   " }, { accent: "#34d399" }],
    ["text is kept untrimmed", { fontFamily: " Hack " }, { fontFamily: " Hack " }],
    ["unknown theme name is kept", { themeName: "Monokai" }, { themeName: "Monokai" }],
    ["an older record without the paste question asks", { rightClickPaste: false }, { rightClickPaste: false, confirmMultiLinePaste: true }],
    ["the paste question can be turned off", { confirmMultiLinePaste: false }, { confirmMultiLinePaste: false }],
    ["an older record without programClipboard lets programs set the clipboard", { rightClickPaste: false }, { rightClickPaste: false, programClipboard: true }],
    ["programClipboard switched off stays off", { programClipboard: false }, { programClipboard: false }],
    ["an older record without keyboardProtocol lets programs turn it on", { programClipboard: false }, { programClipboard: false, keyboardProtocol: true }],
    ["keyboardProtocol switched off stays off", { keyboardProtocol: false }, { keyboardProtocol: false }],
    ["an older record without inlineImages shows images", { programClipboard: false }, { programClipboard: false, inlineImages: true }],
    ["inlineImages switched off stays off", { inlineImages: false }, { inlineImages: false }],
    ["a record from before font ligatures turns them on", { fontSize: 14 }, { fontSize: 14, fontLigatures: true }],
    ["font ligatures off is kept", { fontLigatures: false }, { fontLigatures: false }],
    ["font ligatures as a string is the default", { fontLigatures: "off" }, { fontLigatures: true }],
    ["booleans must be booleans", { zenMode: 1, cursorBlink: "false", quickTerminal: false }, { zenMode: false, cursorBlink: true, quickTerminal: false }],
    [
      "customTheme with only a background",
      { customTheme: { background: "#101010" } },
      { customTheme: { background: "#101010", foreground: "#e4e4e7", cursor: "#fafafa" } },
    ],
    [
      "customTheme that is not an object",
      { customTheme: "red" },
      { customTheme: { background: "#0a0a0b", foreground: "#e4e4e7", cursor: "#fafafa" } },
    ],
  ])("%s", (_name, stored, want) => {
    expect(repairSettings(stored)).toEqual({ ...D, ...want });
  });

  it("drops unknown fields, also inside customTheme", () => {
    const repaired = repairSettings({ extra: 1, customTheme: { background: "#111111", shade: "x" } });
    expect(Object.keys(repaired)).toEqual(Object.keys(D));
    expect(Object.keys(repaired.customTheme)).toEqual(["background", "foreground", "cursor"]);
  });
});

class MemoryStore implements KeyValueStore {
  data = new Map<string, string>();
  getItem(key: string) {
    return this.data.get(key) ?? null;
  }
  setItem(key: string, value: string) {
    this.data.set(key, value);
  }
}

describe("loadSettings and saveSettings", () => {
  it("round-trips the whole record under the settings key", () => {
    const store = new MemoryStore();
    const s = { ...D, themeName: "Nord", glow: true };
    saveSettings(store, s);
    expect([...store.data.keys()]).toEqual([SETTINGS_KEY]);
    expect(loadSettings(store)).toEqual(s);
  });

  it("unreadable or missing storage gives the defaults; a failed write is silent", () => {
    const broken: KeyValueStore = {
      getItem: () => {
        throw new Error("SecurityError");
      },
      setItem: () => {
        throw new Error("QuotaExceededError");
      },
    };
    expect(loadSettings(broken)).toEqual(D);
    expect(loadSettings(null)).toEqual(D);
    expect(() => saveSettings(broken, D)).not.toThrow();
    expect(() => saveSettings(null, D)).not.toThrow();
  });
});
