import { describe, expect, it } from "vitest";
import { hexToHsv, hsvToHex } from "./colourMath";

describe("picker colours", () => {
  it.each([
    ["#ff0000", { h: 0, s: 1, v: 1 }],
    ["#00ff00", { h: 120, s: 1, v: 1 }],
    ["#0000ff", { h: 240, s: 1, v: 1 }],
    ["#ffffff", { h: 0, s: 0, v: 1 }],
    ["#000000", { h: 0, s: 0, v: 0 }],
    ["#FF00FF", { h: 300, s: 1, v: 1 }],
  ])("%s is %o and back", (hex, hsv) => {
    expect(hexToHsv(hex)).toEqual(hsv);
    expect(hsvToHex(hsv)).toBe(hex.toLowerCase());
  });

  it.each(["#34d399", "#a78bfa", "#0a0a0b", "#7f7f80"])("%s survives the round trip", (hex) => {
    expect(hsvToHex(hexToHsv(hex)!)).toBe(hex);
  });

  it.each(["", "red", "#fff", "#12345g", "#1234567"])("%j is not a colour the picker reads", (text) => {
    expect(hexToHsv(text)).toBeNull();
  });
});
