// Encodes a key event as the progressive keyboard protocol reports it (CSI u and its legacy forms).

import { ALL_KEYS, ALTERNATE_KEYS, ASSOCIATED_TEXT, DISAMBIGUATE, EVENT_TYPES } from "./keyboardFlags";

export interface EncodableKey {
  type: string;
  key: string;
  code?: string;
  ctrlKey: boolean;
  shiftKey: boolean;
  altKey: boolean;
  metaKey: boolean;
  repeat?: boolean;
  isComposing?: boolean;
}

/** A key's number and the final byte of its sequence ("u", "~" or a letter of the CSI 1 form). */
interface KeyId {
  number: number;
  final: string;
  /** The character typed, for keys that type one (Shift alone does not stop that). */
  text?: string;
  /** The key with Shift, when Shift changes what it types. */
  shifted?: number;
  /** Modifier and lock keys: reported only when every key is. */
  modifier?: boolean;
  /** Enter, Tab and Backspace keep their legacy bytes unless every key is reported. */
  legacy?: string;
}

const CSI = "\x1b[";

const FUNCTIONAL: Record<string, [number, string]> = {
  ArrowUp: [1, "A"],
  ArrowDown: [1, "B"],
  ArrowRight: [1, "C"],
  ArrowLeft: [1, "D"],
  Home: [1, "H"],
  End: [1, "F"],
  F1: [1, "P"],
  F2: [1, "Q"],
  // Not CSI R: that is the cursor position report.
  F3: [13, "~"],
  F4: [1, "S"],
  Insert: [2, "~"],
  Delete: [3, "~"],
  PageUp: [5, "~"],
  PageDown: [6, "~"],
  F5: [15, "~"],
  F6: [17, "~"],
  F7: [18, "~"],
  F8: [19, "~"],
  F9: [20, "~"],
  F10: [21, "~"],
  F11: [23, "~"],
  F12: [24, "~"],
  Escape: [27, "u"],
  Enter: [13, "u"],
  Tab: [9, "u"],
  Backspace: [127, "u"],
  CapsLock: [57358, "u"],
  ScrollLock: [57359, "u"],
  NumLock: [57360, "u"],
  PrintScreen: [57361, "u"],
  Pause: [57362, "u"],
  ContextMenu: [57363, "u"],
};
const LEGACY: Record<string, string> = { Enter: "\r", Tab: "\t", Backspace: "\x7f" };
const LOCKS = new Set(["CapsLock", "ScrollLock", "NumLock"]);

/** Modifier keys by physical key; AltGr by its name. */
const MODIFIER_KEYS: Record<string, number> = {
  ShiftLeft: 57441,
  ControlLeft: 57442,
  AltLeft: 57443,
  MetaLeft: 57444,
  OSLeft: 57444,
  ShiftRight: 57447,
  ControlRight: 57448,
  AltRight: 57449,
  MetaRight: 57450,
  OSRight: 57450,
};
const ALT_GRAPH = 57453;

/** Keypad keys with Num Lock off (or keys that never type): the keypad's own numbers. */
const KEYPAD_KEYS: Record<string, number> = {
  Numpad0: 57425,
  Numpad1: 57424,
  Numpad2: 57420,
  Numpad3: 57422,
  Numpad4: 57417,
  Numpad5: 57427,
  Numpad6: 57418,
  Numpad7: 57423,
  Numpad8: 57419,
  Numpad9: 57421,
  NumpadDecimal: 57426,
  NumpadEnter: 57414,
};
/** Keypad keys that type a character (digits with Num Lock on, the operators). */
const KEYPAD_TEXT: Record<string, number> = {
  NumpadDecimal: 57409,
  NumpadDivide: 57410,
  NumpadMultiply: 57411,
  NumpadSubtract: 57412,
  NumpadAdd: 57413,
  NumpadEqual: 57415,
  NumpadComma: 57416,
};

/** What the main block's keys type without Shift, by physical key, for a Shift that hides it. */
const UNSHIFTED: Record<string, string> = {
  Backquote: "`",
  Minus: "-",
  Equal: "=",
  BracketLeft: "[",
  BracketRight: "]",
  Backslash: "\\",
  Semicolon: ";",
  Quote: "'",
  Comma: ",",
  Period: ".",
  Slash: "/",
  IntlBackslash: "<",
};

function singleCharacter(key: string): boolean {
  const cp = key.codePointAt(0);
  return cp !== undefined && cp >= 0x20 && cp !== 0x7f && key.length === String.fromCodePoint(cp).length;
}

/** The key's number, form and text; null for keys the protocol does not name (dead keys, input methods). */
function identify(ev: EncodableKey): KeyId | null {
  const code = ev.code ?? "";
  // This web view names Shift+Tab (ISO_Left_Tab) nothing at all; the physical key still says Tab.
  const key = ev.key === "Unidentified" && code === "Tab" ? "Tab" : ev.key;
  if (code in MODIFIER_KEYS && !singleCharacter(key)) return { number: MODIFIER_KEYS[code], final: "u", modifier: true };
  if (key === "AltGraph") return { number: ALT_GRAPH, final: "u", modifier: true };
  if (code.startsWith("Numpad")) {
    const digit = /^Numpad([0-9])$/.exec(code);
    if (digit && key === digit[1]) return { number: 57399 + Number(digit[1]), final: "u", text: key };
    if (code in KEYPAD_TEXT && singleCharacter(key)) return { number: KEYPAD_TEXT[code], final: "u", text: key };
    // The keypad's Enter is exempt like the main one: a shell left with the flags set still runs a command.
    if (code === "NumpadEnter") return { number: KEYPAD_KEYS[code], final: "u", legacy: "\r" };
    if (code in KEYPAD_KEYS) return { number: KEYPAD_KEYS[code], final: "u" };
  }
  if (key in FUNCTIONAL) {
    const [number, final] = FUNCTIONAL[key];
    return { number, final, legacy: LEGACY[key], modifier: LOCKS.has(key) };
  }
  const f = /^F(1[3-9]|2[0-9]|3[0-5])$/.exec(key);
  if (f) return { number: 57376 + Number(f[1]) - 13, final: "u" };
  if (!singleCharacter(key)) return null;
  const lower = key.toLowerCase();
  let base = key;
  if (lower !== key && lower.toUpperCase() === key) base = lower;
  else if (ev.shiftKey) {
    const digit = /^Digit([0-9])$/.exec(code);
    if (digit) base = digit[1];
    else if (code in UNSHIFTED) base = UNSHIFTED[code];
    else if (code === "Space") base = " ";
  }
  const number = base.codePointAt(0)!;
  const typed = key.codePointAt(0)!;
  return { number, final: "u", text: key, shifted: ev.shiftKey && typed !== number ? typed : undefined };
}

/**
 * The bytes for a key under `flags`; null leaves the key to the terminal's usual encoding
 * (text keys, and Enter, Tab and Backspace, unless every key is reported), "" drops it.
 */
export function encodeKey(ev: EncodableKey, flags: number): string | null {
  if (flags === 0 || ev.isComposing || ev.key === "Process" || ev.key === "Dead") return null;
  const release = ev.type === "keyup";
  if (ev.type !== "keydown" && !release) return null;
  if (release && !(flags & EVENT_TYPES)) return null;
  const id = identify(ev);
  if (!id) return null;

  const all = (flags & ALL_KEYS) !== 0;
  const mods = (ev.shiftKey ? 1 : 0) | (ev.altKey ? 2 : 0) | (ev.ctrlKey ? 4 : 0) | (ev.metaKey ? 8 : 0);
  // Shift alone keeps a key typing: the character is the key's report.
  const types = id.text !== undefined && (mods & ~1) === 0;
  if (!all) {
    if (id.modifier) return null;
    if (id.legacy !== undefined && mods === 0) return release ? "" : null;
    if (types && !release) return null;
    if (!(flags & DISAMBIGUATE) && !release) return null;
  }

  const event = release ? 3 : ev.repeat ? 2 : 1;
  const modField = mods + 1 === 1 && event === 1 ? "" : String(mods + 1) + (event === 1 ? "" : ":" + event);
  if (id.final !== "u") {
    if (modField === "") return CSI + (id.number === 1 ? "" : String(id.number)) + id.final;
    return `${CSI}${id.number};${modField}${id.final}`;
  }
  let keyField = String(id.number);
  if (flags & ALTERNATE_KEYS && id.shifted !== undefined) keyField += ":" + id.shifted;
  const text =
    all && flags & ASSOCIATED_TEXT && types && !release
      ? Array.from(id.text!, (ch) => ch.codePointAt(0)).join(":")
      : "";
  if (text) return `${CSI}${keyField};${modField};${text}u`;
  return modField === "" ? `${CSI}${keyField}u` : `${CSI}${keyField};${modField}u`;
}
