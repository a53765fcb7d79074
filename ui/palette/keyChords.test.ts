import { describe, expect, it } from "vitest";
import { shortcutFor, type ChordContext, type Shortcut } from "./keyChords";

// "C-S-t" = Ctrl+Shift+t; modifiers C (Ctrl), S (Shift), A (Alt), M (Meta/Command).
function press(chord: string) {
  const [, prefix, key] = /^((?:[CSAM]-)*)(.+)$/.exec(chord)!;
  const mods = new Set(prefix.split("-"));
  return { key, ctrlKey: mods.has("C"), shiftKey: mods.has("S"), altKey: mods.has("A"), metaKey: mods.has("M") };
}

const linux: ChordContext = { isMac: false, tabCount: 3, hasActiveTab: true, fontSize: 13 };
const mac: ChordContext = { ...linux, isMac: true };

const none: Shortcut = { kind: "none" };

describe("shortcutFor on Linux", () => {
  it.each<[string, Shortcut, Partial<ChordContext>?]>([
    ["C-S-P", { kind: "toggle-palette" }],
    ["C-S-p", { kind: "toggle-palette" }],
    ["C-S-M-P", none], // Meta blocks the palette chord, and P is no command chord
    ["C-S-A-P", none],
    ["C-S-R", { kind: "swallow" }],
    ["C-S-A-M-r", { kind: "swallow" }],
    ["C-,", { kind: "toggle-sidebar" }],
    ["C-S-,", none],
    ["C-1", { kind: "select-tab", index: 0 }],
    ["C-3", { kind: "select-tab", index: 2 }],
    ["C-9", { kind: "select-tab", index: 2 }], // last of three
    ["C-4", none], // beyond the tab count: not prevented
    ["C-S-1", none],
    ["C-=", { kind: "font-size", size: 14 }],
    ["C-S-+", { kind: "font-size", size: 14 }],
    ["C-=", { kind: "font-size", size: 32 }, { fontSize: 32 }],
    ["C--", { kind: "font-size", size: 12 }],
    ["C--", { kind: "font-size", size: 8 }, { fontSize: 8 }],
    ["C-S-_", none], // undo in readline, zsh and emacs
    ["C-0", { kind: "font-size", size: 13 }, { fontSize: 20 }],
    ["C-=", { kind: "font-size", size: 15 }, { fontSize: 13.6 }], // rounded
    ["C-A-=", none],
    ["F11", { kind: "toggle-fullscreen" }],
    ["S-F11", none],
    ["C-S-T", { kind: "new-tab" }],
    ["C-S-A-T", { kind: "new-tab" }], // Alt and Meta are not looked at
    ["C-T", none],
    ["C-S-W", { kind: "close-pane" }],
    ["C-S-W", none, { hasActiveTab: false }],
    ["C-S-D", { kind: "split", direction: "h" }],
    ["C-S-E", { kind: "split", direction: "v" }],
    ["C-S-D", none, { hasActiveTab: false }],
    ["C-S-Z", { kind: "toggle-zen" }],
    ["C-S-N", { kind: "new-window" }],
    ["C-N", none],
    ["C-S-ArrowLeft", { kind: "cycle-tab", step: -1 }],
    ["C-S-ArrowRight", { kind: "cycle-tab", step: 1 }],
    ["C-S-ArrowRight", none, { tabCount: 1 }],
    ["C-PageUp", { kind: "cycle-tab", step: -1 }],
    ["C-PageDown", { kind: "cycle-tab", step: 1 }],
    ["C-Tab", { kind: "cycle-tab", step: 1 }],
    ["C-S-Tab", { kind: "cycle-tab", step: -1 }],
    ["C-S-PageUp", { kind: "move-tab", step: -1 }],
    ["C-S-PageDown", { kind: "move-tab", step: 1 }],
    ["C-A-PageUp", none], // Alt: the program's key
    ["PageUp", none],
    ["Tab", none],
    ["F6", { kind: "focus-tabs" }],
    ["S-F6", none],
    ["M-t", none], // Command chords are macOS only
    ["M-,", none],
    ["C-M-f", none],
    ["C-S-x", none],
    ["C-S-Home", { kind: "scrollback", command: "top" }],
    ["C-S-End", { kind: "scrollback", command: "bottom" }],
    ["C-S-K", { kind: "scrollback", command: "clear" }],
    ["C-S-k", { kind: "scrollback", command: "clear" }],
    ["C-S-Home", none, { hasActiveTab: false }],
    ["S-Home", none], // the programs' key (select to line start)
    ["S-End", none],
    ["C-Home", none],
    ["C-K", none], // kill to end of line in readline
    ["C-S-O", { kind: "scrollback", command: "copy-output" }],
    ["C-S-S", { kind: "scrollback", command: "select-output" }],
    ["C-S-L", { kind: "scrollback", command: "copy-command" }],
    ["C-S-O", none, { hasActiveTab: false }],
    ["C-L", none], // the shell's clear screen
  ])("%s -> %j", (chord, expected, ctx) => {
    expect(shortcutFor(press(chord), { ...linux, ...ctx })).toEqual(expected);
  });
});

it("knows Ctrl+Shift+Tab by its physical key, as this web view leaves it unnamed", () => {
  const e = { key: "Unidentified", code: "Tab", ctrlKey: true, shiftKey: true, altKey: false, metaKey: false };
  expect(shortcutFor(e, linux)).toEqual({ kind: "cycle-tab", step: -1 });
});

describe("shortcutFor on macOS", () => {
  it.each<[string, Shortcut, Partial<ChordContext>?]>([
    ["M-S-p", { kind: "toggle-palette" }],
    ["C-S-P", none], // the Ctrl+Shift palette chord is not the macOS one
    ["C-M-S-p", none],
    ["C-S-R", { kind: "swallow" }],
    ["M-,", { kind: "toggle-sidebar" }],
    ["C-,", none],
    ["M-9", { kind: "select-tab", index: 2 }],
    ["M-4", none],
    ["C-=", none], // font keys are left alone on macOS
    ["C-0", none],
    ["C-M-f", { kind: "toggle-fullscreen" }],
    ["C-M-S-F", { kind: "toggle-fullscreen" }],
    ["F11", none],
    ["M-t", { kind: "new-tab" }],
    ["M-S-t", none],
    ["M-S-w", none],
    ["C-S-t", { kind: "new-tab" }],
    ["M-w", { kind: "close-pane" }],
    ["M-d", { kind: "split", direction: "h" }],
    ["M-S-d", { kind: "split", direction: "v" }],
    ["C-S-e", { kind: "split", direction: "v" }],
    ["M-e", none], // E splits down only with Ctrl+Shift
    ["M-z", none], // zen is Ctrl+Shift+Z only
    ["C-S-n", { kind: "new-window" }],
    ["M-n", none], // a new window is Ctrl+Shift+N only
    ["C-S-z", { kind: "toggle-zen" }],
    ["M-ArrowLeft", { kind: "cycle-tab", step: -1 }],
    ["M-S-ArrowRight", { kind: "cycle-tab", step: 1 }],
    ["M-A-t", none],
    ["C-M-t", none],
  ])("%s -> %j", (chord, expected, ctx) => {
    expect(shortcutFor(press(chord), { ...mac, ...ctx })).toEqual(expected);
  });
});
