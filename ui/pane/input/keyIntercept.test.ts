import { describe, expect, it } from "vitest";
import { isBoundChord } from "../../palette/keyChords";
import { classifyKey, type KeyLike } from "./keyIntercept";

function key(chord: string, type = "keydown"): KeyLike {
  const parts = chord.split("+");
  const k = parts.pop()!;
  return {
    type,
    key: k,
    ctrlKey: parts.includes("Ctrl"),
    shiftKey: parts.includes("Shift"),
    altKey: parts.includes("Alt"),
    metaKey: parts.includes("Meta"),
  };
}

describe("classifyKey", () => {
  it.each<[string, boolean, boolean, string]>([
    // application chords leave the terminal alone
    ["Ctrl+Shift+T", false, false, "app"],
    ["Ctrl+Shift+W", false, false, "app"],
    ["Ctrl+Shift+D", false, false, "app"],
    ["Ctrl+Shift+E", false, false, "app"],
    ["Ctrl+Shift+Z", false, false, "app"],
    ["Ctrl+Shift+P", false, false, "app"],
    ["Ctrl+Shift+ArrowRight", false, false, "app"],
    ["Ctrl+Shift+Home", false, false, "app"],
    ["Ctrl+Shift+End", false, true, "app"],
    ["Ctrl+Shift+K", false, false, "app"],
    ["Shift+Home", false, false, "widget"],
    ["Shift+End", false, false, "widget"],
    ["Ctrl+K", false, false, "widget"],
    ["Ctrl+Shift+Alt+T", false, false, "app"],
    ["Ctrl+,", false, false, "app"],
    ["Ctrl+Shift+,", false, false, "widget"],
    ["Meta+T", true, false, "app"],
    ["Meta+Shift+T", true, false, "app"],
    ["Meta+3", true, false, "app"],
    ["Meta+P", true, false, "widget"],
    ["Meta+Shift+P", true, false, "app"],
    ["Meta+T", false, false, "widget"],
    ["Ctrl+Meta+T", true, false, "widget"],
    // the terminal keeps its own keys
    ["Ctrl+T", false, false, "widget"],
    // prompt jumps, except inside a full-screen program
    ["Ctrl+Shift+ArrowUp", false, false, "prompt previous"],
    ["Ctrl+Shift+ArrowDown", false, false, "prompt next"],
    ["Ctrl+Shift+ArrowUp", false, true, "widget"],
    ["Ctrl+Shift+Alt+ArrowUp", false, false, "widget"],
    ["Ctrl+ArrowUp", false, false, "widget"],
    ["Meta+ArrowUp", true, false, "prompt previous"],
    ["Meta+ArrowDown", true, false, "prompt next"],
    ["Meta+ArrowUp", true, true, "widget"],
    ["Meta+Shift+ArrowUp", true, false, "widget"],
    ["Ctrl+Shift+ArrowUp", true, false, "widget"],
    // find bar
    ["Ctrl+Shift+F", false, false, "find"],
    ["Meta+Shift+f", true, false, "find"],
    ["Ctrl+Shift+Alt+F", false, false, "widget"],
    ["Ctrl+F", false, false, "widget"],
    // copy: Ctrl+C interrupts when nothing is selected, Cmd+C and Ctrl+Shift+C do nothing then
    ["Ctrl+C", false, false, "copy widget"],
    ["Ctrl+c", true, false, "copy widget"],
    ["Meta+C", true, false, "copy swallow"],
    ["Ctrl+Shift+C", false, false, "copy swallow"],
    ["Ctrl+Alt+C", false, false, "widget"],
    ["Ctrl+Shift+C", true, false, "widget"],
    // paste
    // off macOS plain Ctrl+V is the program's (0x16)
    ["Ctrl+V", false, false, "widget"],
    ["Ctrl+V", true, false, "paste"],
    ["Meta+v", true, false, "paste"],
    ["Ctrl+Shift+V", false, false, "paste"],
    ["Shift+Insert", false, false, "paste"],
    ["Insert", false, false, "widget"],
    ["Ctrl+Alt+V", false, false, "widget"],
    ["a", false, false, "widget"],
    // word jumps and the reset
    ["Alt+ArrowLeft", false, false, "send \x1B[1;5D"],
    ["Alt+ArrowRight", false, false, "send \x1B[1;5C"],
    ["Alt+ArrowLeft", true, false, "send \x1Bb"],
    ["Alt+ArrowRight", true, false, "send \x1Bf"],
    ["Alt+ArrowLeft", true, true, "widget"],
    ["Alt+ArrowLeft", false, true, "widget"],
    ["Alt+ArrowRight", false, true, "widget"],
    ["Alt+Shift+ArrowLeft", false, false, "widget"],
    // Ctrl+/ is the unit separator, whatever the layout needs for "/"
    ["Ctrl+/", false, false, "send \x1F"],
    ["Ctrl+/", true, true, "send \x1F"],
    ["Ctrl+Shift+/", false, false, "send \x1F"],
    ["Ctrl+Alt+/", false, false, "send \x1B\x1F"],
    ["Meta+/", true, false, "widget"],
    // control characters other terminals send where the widget sends nothing
    ["Ctrl+Shift+^", false, false, "send \x1E"],
    ["Ctrl+Shift+6", false, false, "send \x1E"],
    ["Ctrl+Alt+Shift+^", false, false, "send \x1B\x1E"],
    ["Ctrl+6", false, false, "app"], // tab 6, not the record separator
    ["Ctrl+Shift+?", false, false, "send \x7F"],
    ["Ctrl+Shift+ ", false, false, "send \x00"],
    ["Ctrl+Alt+ ", false, false, "send \x1B\x00"],
    ["Meta+ ", true, false, "widget"],
    // Alt keeps its modifier on the editing keys
    ["Alt+PageUp", false, false, "send \x1B[5;3~"],
    ["Alt+PageDown", false, true, "send \x1B[6;3~"],
    ["Alt+Insert", false, false, "send \x1B[2;3~"],
    ["PageUp", false, false, "widget"],
    ["Shift+PageUp", false, false, "widget"], // scrolls the history
    // tab switching as in other Linux terminals, and the way into the tab row
    ["Ctrl+PageUp", false, false, "app"],
    ["Ctrl+PageDown", false, true, "app"],
    ["Ctrl+Shift+PageUp", false, false, "app"],
    ["Ctrl+Tab", false, false, "app"],
    ["Ctrl+Shift+Tab", false, false, "app"],
    ["Ctrl+Alt+PageUp", false, false, "widget"],
    ["Tab", false, false, "widget"],
    ["F6", false, false, "app"],
    ["Shift+F6", false, false, "widget"],
    // tab, font-size and fullscreen chords off macOS
    ["Ctrl+1", false, false, "app"],
    ["Ctrl+4", false, false, "app"],
    ["Ctrl+9", false, false, "app"],
    ["Ctrl+Shift+4", false, false, "widget"],
    ["Ctrl+Alt+4", false, false, "widget"],
    ["Ctrl+4", true, false, "widget"],
    ["Ctrl+=", false, false, "app"],
    ["Ctrl+-", false, false, "app"],
    // Ctrl+_ is the programs' undo
    ["Ctrl+Shift+_", false, false, "widget"],
    ["Ctrl+0", false, false, "app"],
    ["Ctrl+0", true, false, "widget"],
    ["F11", false, false, "app"],
    ["Shift+F11", false, false, "widget"],
    ["F11", true, false, "widget"],
    ["Ctrl+Shift+R", false, false, "reset"],
    ["Ctrl+Shift+r", true, false, "reset"],
    ["Ctrl+Shift+Alt+R", false, false, "widget"],
  ])("%j (mac %s, alternate %s) → %s", (chord, isMac, alt, expected) => {
    const d = classifyKey(key(chord), isMac, alt);
    const shown =
      d.kind === "send" ? `send ${d.data}` : d.kind === "prompt" ? `prompt ${d.direction}` : d.kind === "copy" ? `copy ${d.otherwise}` : d.kind;
    expect(shown).toBe(expected);
  });

  it("leaves Ctrl with the plus key to the application off macOS", () => {
    const plus = { type: "keydown", key: "+", ctrlKey: true, shiftKey: true, altKey: false, metaKey: false };
    expect(classifyKey(plus, false, false).kind).toBe("app");
  });

  it.each<[string, string, boolean, string]>([
    ["NumpadEnter", "Enter", true, "send \x1BOM"],
    ["NumpadAdd", "+", true, "send \x1BOk"],
    ["NumpadSubtract", "-", true, "send \x1BOm"],
    ["NumpadMultiply", "*", true, "send \x1BOj"],
    ["NumpadDivide", "/", true, "send \x1BOo"],
    ["NumpadEnter", "Enter", false, "widget"], // numeric keypad mode: what the main keys send
    ["NumpadAdd", "+", false, "widget"],
    ["Enter", "Enter", true, "widget"], // the main Enter is not the keypad's
    ["Numpad5", "Clear", false, "send \x1B[E"],
    ["Numpad5", "5", true, "widget"], // with Num Lock a digit is a digit
    ["Numpad5", "Unidentified", false, "send \x1B[E"], // as this web view names it
  ])("keypad %s (%j) in application mode %s → %s", (code, k, applicationKeypad, expected) => {
    const d = classifyKey({ type: "keydown", key: k, code, ctrlKey: false, shiftKey: false, altKey: false, metaKey: false }, false, false, applicationKeypad);
    expect(d.kind === "send" ? `send ${d.data}` : d.kind).toBe(expected);
  });

  it("knows Ctrl+Shift+Tab by its physical key, as this web view leaves it unnamed", () => {
    const e = { type: "keydown", key: "Unidentified", code: "Tab", ctrlKey: true, shiftKey: true, altKey: false, metaKey: false };
    expect(classifyKey(e, false, false).kind).toBe("app");
  });

  it("examines only key-down events", () => {
    expect(classifyKey(key("Ctrl+Shift+T", "keyup"), false, false).kind).toBe("widget");
  });
});

describe("the window's chords", () => {
  const keys = [
    ..."abcdefghijklmnopqrstuvwxyz0123456789,.=-+_/`",
    ..."Tab PageUp PageDown Home End Insert ArrowLeft ArrowRight ArrowUp ArrowDown F1 F6 F11 F12 Escape Enter".split(" "),
  ];
  const presses: KeyLike[] = [];
  for (const k of keys) {
    for (let mods = 0; mods < 16; mods++) {
      presses.push({ type: "keydown", key: k, ctrlKey: !!(mods & 1), shiftKey: !!(mods & 2), altKey: !!(mods & 4), metaKey: !!(mods & 8) });
    }
  }

  it.each([false, true])("every chord the table binds is left to the window (mac %s)", (isMac) => {
    const bound = presses.filter((p) => isBoundChord(p, isMac));
    // Ctrl+Shift+N, the new window, among them.
    expect(bound.some((p) => p.key === "n" && p.ctrlKey && p.shiftKey)).toBe(true);
    const missed = bound.filter((p) => classifyKey(p, isMac, false).kind !== "app" || classifyKey(p, isMac, true).kind !== "app");
    expect(missed).toEqual([]);
  });
});
