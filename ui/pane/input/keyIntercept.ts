// Decides, for a key event reaching the terminal, who handles it: the widget, the pane, or the application.

import { isBoundChord } from "../../palette/keyChords";

export interface KeyLike {
  type: string;
  key: string;
  /** The physical key; tells the keypad's keys from the main block's. */
  code?: string;
  ctrlKey: boolean;
  shiftKey: boolean;
  altKey: boolean;
  metaKey: boolean;
}

export type KeyDecision =
  | { kind: "widget" }
  /** Left to the application's key handler: the widget ignores it and the event travels on. */
  | { kind: "app" }
  /** Bytes the pane sends itself, where the widget would send other bytes or none. */
  | { kind: "send"; data: string }
  | { kind: "reset" }
  | { kind: "prompt"; direction: "previous" | "next" }
  | { kind: "find" }
  /** Copies a selection; without one the key goes to the widget or is swallowed. */
  | { kind: "copy"; otherwise: "widget" | "swallow" }
  | { kind: "paste" };

const WIDGET: KeyDecision = { kind: "widget" };
const APP: KeyDecision = { kind: "app" };

/** Keypad keys in application keypad mode (ESC =): SS3 and the key's final byte. */
const APP_KEYPAD: Record<string, string> = {
  NumpadEnter: "M",
  NumpadAdd: "k",
  NumpadSubtract: "m",
  NumpadMultiply: "j",
  NumpadDivide: "o",
};
/** Editing keys the widget sends without Alt; Alt is modifier 3 in the CSI number~ form. */
const ALT_EDIT_KEYS: Record<string, string> = { pageup: "5", pagedown: "6", insert: "2" };

/** Control characters the widget does not send for Ctrl with these keys, sent as other terminals do. */
function ctrlCharacter(k: string, shift: boolean): string | null {
  // Ctrl+/ is the unit separator (undo in readline and emacs, nano's go-to-line). Shift is not
  // examined: on layouts where "/" is a shifted key the chord is Ctrl+Shift+7.
  if (k === "/") return "\x1F";
  // Ctrl+^ (Ctrl+Shift+6 on most layouts) is the record separator: vim's alternate file.
  if (k === "^" || (shift && k === "6")) return "\x1E";
  // Ctrl+? is DEL, and Ctrl+Space with or without Shift is NUL (set-mark in emacs).
  if (k === "?") return "\x7F";
  if (k === " ") return "\x00";
  return null;
}

export function classifyKey(ev: KeyLike, isMac: boolean, alternateActive: boolean, applicationKeypad = false): KeyDecision {
  if (ev.type !== "keydown") return WIDGET;
  // This web view names Shift+Tab (ISO_Left_Tab) nothing at all; the physical key still says Tab.
  const k = (ev.key === "Unidentified" && ev.code === "Tab" ? "Tab" : ev.key).toLowerCase();
  const { ctrlKey: ctrl, shiftKey: shift, altKey: alt, metaKey: meta } = ev;

  const promptChord = isMac ? meta && !ctrl && !alt && !shift : ctrl && shift && !alt && !meta;
  if (promptChord && (k === "arrowup" || k === "arrowdown")) {
    // A full-screen program gets the chord unchanged: marks never refer to its screen.
    if (alternateActive) return WIDGET;
    return { kind: "prompt", direction: k === "arrowup" ? "previous" : "next" };
  }

  // Alt+arrow moves by words in the shell's line editor (our zsh start-up binds the
  // Ctrl+arrow sequences sent here). A full-screen program gets Alt+arrow unchanged.
  if (alt && !ctrl && !shift && !meta && (k === "arrowleft" || k === "arrowright") && !alternateActive) {
    const left = k === "arrowleft";
    const data = isMac ? (left ? "\x1Bb" : "\x1Bf") : left ? "\x1B[1;5D" : "\x1B[1;5C";
    return { kind: "send", data };
  }
  if (ctrl && !meta) {
    const c = ctrlCharacter(k, shift);
    if (c !== null) return { kind: "send", data: alt ? "\x1B" + c : c };
  }
  if (alt && !ctrl && !shift && !meta && k in ALT_EDIT_KEYS) return { kind: "send", data: `\x1B[${ALT_EDIT_KEYS[k]};3~` };
  if (!ctrl && !alt && !meta && !shift && ev.code !== undefined) {
    if (applicationKeypad && ev.code in APP_KEYPAD) return { kind: "send", data: "\x1BO" + APP_KEYPAD[ev.code] };
    // The keypad's middle key without Num Lock (named "Clear" or not named at all).
    if (ev.code === "Numpad5" && !/^[0-9]$/.test(k)) return { kind: "send", data: "\x1B[E" };
  }
  if (ctrl && shift && !alt && !meta && k === "r") return { kind: "reset" };
  // Ctrl+Command+Shift+F is the macOS fullscreen chord, not the find bar.
  if (ctrl !== meta && shift && !alt && k === "f") return { kind: "find" };
  if ((ctrl || meta) && !shift && !alt && k === "c") return { kind: "copy", otherwise: meta ? "swallow" : "widget" };
  // Off macOS plain Ctrl+V is the programs' key (quoted insert, vim's visual block).
  if (isMac && (ctrl || meta) && !shift && !alt && k === "v") return { kind: "paste" };
  // The copy and paste keys every Linux terminal user has in their fingers; Ctrl+C above
  // stays free for the shell when nothing is selected.
  if (!isMac && ctrl && shift && !alt && !meta && k === "c") return { kind: "copy", otherwise: "swallow" };
  if (!isMac && ctrl && shift && !alt && !meta && k === "v") return { kind: "paste" };
  if (!isMac && shift && !ctrl && !alt && !meta && k === "insert") return { kind: "paste" };
  // The window's chords, from its own table. On macOS a Command chord stays the window's with
  // Shift as well: Command never reaches a program.
  if (isBoundChord(ev, isMac)) return APP;
  if (isMac && meta && !ctrl && !alt && shift && isBoundChord({ ...ev, shiftKey: false }, isMac)) return APP;
  return WIDGET;
}
