import { describe, expect, it } from "vitest";
import { encodeKey, type EncodableKey } from "./keyEncoding";

// "C-S-a@KeyA" = Ctrl+Shift with key "a" on the physical key KeyA; modifiers C, S, A (Alt), M (Super).
function press(chord: string, type = "keydown", repeat = false): EncodableKey {
  const [, prefix, rest] = /^((?:[CSAM]-)*)(.+)$/.exec(chord)!;
  const at = rest.lastIndexOf("@");
  const [key, code] = at > 0 ? [rest.slice(0, at), rest.slice(at + 1)] : [rest, undefined];
  const mods = new Set(prefix.split("-"));
  return { type, key, code, repeat, ctrlKey: mods.has("C"), shiftKey: mods.has("S"), altKey: mods.has("A"), metaKey: mods.has("M") };
}

const LEGACY = null;

// Columns: the key, then its bytes under disambiguate (1), under report-all (8), and under 1 with
// alternate keys (1+4). null: the key keeps the bytes it has without the protocol.
const TABLE: [string, string | null, string | null, string | null][] = [
  ["Escape", "\x1b[27u", "\x1b[27u", "\x1b[27u"],
  ["C-[@BracketLeft", "\x1b[91;5u", "\x1b[91;5u", "\x1b[91;5u"],
  ["Tab", LEGACY, "\x1b[9u", LEGACY],
  ["C-i@KeyI", "\x1b[105;5u", "\x1b[105;5u", "\x1b[105;5u"],
  ["S-Tab", "\x1b[9;2u", "\x1b[9;2u", "\x1b[9;2u"],
  ["S-Unidentified@Tab", "\x1b[9;2u", "\x1b[9;2u", "\x1b[9;2u"],
  ["Enter", LEGACY, "\x1b[13u", LEGACY],
  ["Enter@NumpadEnter", LEGACY, "\x1b[57414u", LEGACY],
  ["S-Enter", "\x1b[13;2u", "\x1b[13;2u", "\x1b[13;2u"],
  ["C-m@KeyM", "\x1b[109;5u", "\x1b[109;5u", "\x1b[109;5u"],
  ["Backspace", LEGACY, "\x1b[127u", LEGACY],
  ["C-Backspace", "\x1b[127;5u", "\x1b[127;5u", "\x1b[127;5u"],
  ["A-Backspace", "\x1b[127;3u", "\x1b[127;3u", "\x1b[127;3u"],
  ["a@KeyA", LEGACY, "\x1b[97u", LEGACY],
  ["S-A@KeyA", LEGACY, "\x1b[97;2u", LEGACY],
  ["A@KeyA", LEGACY, "\x1b[97u", LEGACY], // Caps Lock: still the key "a"
  ["C-c@KeyC", "\x1b[99;5u", "\x1b[99;5u", "\x1b[99;5u"],
  ["C-S-C@KeyC", "\x1b[99;6u", "\x1b[99;6u", "\x1b[99:67;6u"],
  ["A-x@KeyX", "\x1b[120;3u", "\x1b[120;3u", "\x1b[120;3u"],
  ["A-S-X@KeyX", "\x1b[120;4u", "\x1b[120;4u", "\x1b[120:88;4u"],
  ["C-A-d@KeyD", "\x1b[100;7u", "\x1b[100;7u", "\x1b[100;7u"],
  ["M-a@KeyA", "\x1b[97;9u", "\x1b[97;9u", "\x1b[97;9u"],
  ["C-S-!@Digit1", "\x1b[49;6u", "\x1b[49;6u", "\x1b[49:33;6u"],
  ["C-/@Slash", "\x1b[47;5u", "\x1b[47;5u", "\x1b[47;5u"],
  [" @Space", LEGACY, "\x1b[32u", LEGACY],
  ["C- @Space", "\x1b[32;5u", "\x1b[32;5u", "\x1b[32;5u"],
  ["é@KeyE", LEGACY, "\x1b[233u", LEGACY],
  ["ArrowUp", "\x1b[A", "\x1b[A", "\x1b[A"],
  ["C-ArrowLeft", "\x1b[1;5D", "\x1b[1;5D", "\x1b[1;5D"],
  ["S-A-ArrowRight", "\x1b[1;4C", "\x1b[1;4C", "\x1b[1;4C"],
  ["Home", "\x1b[H", "\x1b[H", "\x1b[H"],
  ["C-End", "\x1b[1;5F", "\x1b[1;5F", "\x1b[1;5F"],
  ["F1", "\x1b[P", "\x1b[P", "\x1b[P"],
  ["S-F2", "\x1b[1;2Q", "\x1b[1;2Q", "\x1b[1;2Q"],
  ["F3", "\x1b[13~", "\x1b[13~", "\x1b[13~"],
  ["C-F5", "\x1b[15;5~", "\x1b[15;5~", "\x1b[15;5~"],
  ["F12", "\x1b[24~", "\x1b[24~", "\x1b[24~"],
  ["F13", "\x1b[57376u", "\x1b[57376u", "\x1b[57376u"],
  ["A-PageUp", "\x1b[5;3~", "\x1b[5;3~", "\x1b[5;3~"],
  ["Delete", "\x1b[3~", "\x1b[3~", "\x1b[3~"],
  ["1@Numpad1", LEGACY, "\x1b[57400u", LEGACY],
  ["End@Numpad1", "\x1b[57424u", "\x1b[57424u", "\x1b[57424u"],
  ["Clear@Numpad5", "\x1b[57427u", "\x1b[57427u", "\x1b[57427u"],
  ["+@NumpadAdd", LEGACY, "\x1b[57413u", LEGACY],
  ["C-+@NumpadAdd", "\x1b[57413;5u", "\x1b[57413;5u", "\x1b[57413;5u"],
  ["S-Shift@ShiftLeft", LEGACY, "\x1b[57441;2u", LEGACY],
  ["C-Control@ControlRight", LEGACY, "\x1b[57448;5u", LEGACY],
  ["CapsLock", LEGACY, "\x1b[57358u", LEGACY],
  ["Dead@Quote", LEGACY, LEGACY, LEGACY],
  ["Process@KeyA", LEGACY, LEGACY, LEGACY],
];

describe("encodeKey", () => {
  it.each(TABLE)("%j → %j under 1, %j under 8, %j under 1+4", (chord, one, eight, oneFour) => {
    expect(encodeKey(press(chord), 1)).toBe(one);
    expect(encodeKey(press(chord), 8)).toBe(eight);
    expect(encodeKey(press(chord), 1 | 4)).toBe(oneFour);
  });

  it("leaves every key alone while no flag is set", () => {
    for (const [chord] of TABLE) expect(encodeKey(press(chord), 0)).toBeNull();
  });

  it.each<[string, string, boolean, number, string | null]>([
    // repeats and releases with event types
    ["C-a@KeyA", "keydown", true, 1 | 2, "\x1b[97;5:2u"],
    ["C-a@KeyA", "keyup", false, 1 | 2, "\x1b[97;5:3u"],
    ["a@KeyA", "keyup", false, 1 | 2, "\x1b[97;1:3u"], // the press went as text, the release is reported
    ["a@KeyA", "keydown", true, 1 | 2, null],
    ["ArrowUp", "keydown", true, 1 | 2, "\x1b[1;1:2A"],
    ["ArrowUp", "keyup", false, 1 | 2, "\x1b[1;1:3A"],
    ["Enter", "keyup", false, 1 | 2, ""], // no release for Enter, Tab and Backspace ...
    ["Enter", "keyup", false, 8 | 2, "\x1b[13;1:3u"], // ... unless every key is reported
    ["Escape", "keyup", false, 1, null], // releases only with event types
    ["Shift@ShiftLeft", "keyup", false, 8 | 2, "\x1b[57441;1:3u"], // Shift is no longer held
    // the text a key types, beside its code
    ["a@KeyA", "keydown", false, 8 | 16, "\x1b[97;;97u"],
    ["S-A@KeyA", "keydown", false, 8 | 16, "\x1b[97;2;65u"],
    ["C-a@KeyA", "keydown", false, 8 | 16, "\x1b[97;5u"],
    ["a@KeyA", "keyup", false, 8 | 16 | 2, "\x1b[97;1:3u"],
    // event types alone: presses keep their usual bytes
    ["C-a@KeyA", "keydown", false, 2, null],
    ["keypress", "keypress", false, 1, null],
  ])("%j %s (repeat %s) under %i → %j", (chord, type, repeat, flags, expected) => {
    expect(encodeKey(press(chord, type, repeat), flags)).toBe(expected);
  });
});
