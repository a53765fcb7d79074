import { describe, expect, it } from "vitest";
import { feedbackUrl, platformName } from "./about";
import { keyboardReference } from "./keyboardReference";
import { defaultShellOptions, formatScrollback, sliderFill } from "./panelText";

describe("panel values", () => {
  it.each([
    [10000, "10k"],
    [1000, "1k"],
    [1500, "2k"],
    [50000, "50k"],
    [999, "999"],
    [0, "0"],
  ])("scrollback %d reads %s", (lines, want) => expect(formatScrollback(lines)).toBe(want));

  it.each([
    [55, 1, 100, 54 / 99],
    [10, 10, 22, 0],
    [22, 10, 22, 1],
    [5, 5, 5, 0], // no range: no fill instead of a division by zero
    [5, 9, 3, 0],
  ])("fill of %d in %d..%d", (v, min, max, want) => expect(sliderFill(v, min, max)).toBeCloseTo(want));
});

describe("default shell choices", () => {
  const shells = [
    { id: "zsh", name: "Zsh" },
    { id: "bash", name: "Bash" },
  ];
  it("says Detecting... while nothing is detected, keeping a stored choice visible", () => {
    expect(defaultShellOptions([], "")).toEqual([{ value: "", label: "Detecting..." }]);
    expect(defaultShellOptions([], "fish")).toEqual([
      { value: "", label: "Detecting..." },
      { value: "fish", label: "fish (unavailable)" },
    ]);
  });
  it("names the automatic choice after the first shell and marks a vanished one", () => {
    expect(defaultShellOptions(shells, "bash").map((o) => o.label)).toEqual(["Auto (Zsh)", "Zsh", "Bash"]);
    expect(defaultShellOptions(shells, "fish").map((o) => o.label)).toEqual(["Auto (Zsh)", "Zsh", "Bash", "fish (unavailable)"]);
  });
});

describe("keyboard reference", () => {
  it("shows the platform's chords and the extra rows only off macOS", () => {
    const other = keyboardReference(false);
    const mac = keyboardReference(true);
    expect(other.map((g) => g.title)).toEqual(["Tabs & panes", "Terminal", "App"]);
    expect(other.map((g) => g.rows.length)).toEqual([15, 12, 6]);
    expect(mac.map((g) => g.rows.length)).toEqual([15, 12, 2]);
    expect(other[0].rows[4]).toEqual({ description: "Split down", chip: "Ctrl + Shift + E" });
    expect(mac[0].rows[4].chip).toBe("\u2318 \u21e7 D");
    expect(other[0].rows[12].chip).toBe("Ctrl + `");
    expect(other[0].rows[9]).toEqual({ description: "Move tab left / right", chip: "Ctrl + Shift + PgUp / PgDn" });
  });
  it("lists the copy, paste, window and scrollback keys the chord tables bind off macOS", () => {
    const chips = Object.fromEntries(keyboardReference(false).flatMap((g) => g.rows.map((r) => [r.description, r.chip])));
    expect(chips["New window"]).toBe("Ctrl + Shift + N");
    expect(chips["Copy selection"]).toBe("Ctrl + Shift + C / Ctrl + C");
    expect(chips["Paste"]).toBe("Ctrl + Shift + V / Shift + Insert");
    expect(chips["Scroll to top / bottom"]).toBe("Ctrl + Shift + Home / End");
    expect(chips["Clear scrollback"]).toBe("Ctrl + Shift + K");
    expect(chips["Copy last command's output"]).toBe("Ctrl + Shift + O");
    expect(chips["Select command output"]).toBe("Ctrl + Shift + S / Shift + click mark");
    expect(chips["Copy last command"]).toBe("Ctrl + Shift + L");
  });
});

describe("feedback link", () => {
  it.each([
    [true, false, "macos"],
    [false, true, "windows"],
    [false, false, "linux"],
  ])("mac %s windows %s reports os=%s", (mac, win, os) => {
    const url = new URL(feedbackUrl("0.2.7", platformName(mac, win)));
    expect(url.protocol).toBe("https:");
    expect(Object.fromEntries(url.searchParams)).toEqual({ app: "torvo", v: "0.2.7", os });
  });
  it("encodes the version", () => {
    expect(feedbackUrl("1.0 beta&x", "linux")).toContain("v=1.0+beta%26x");
  });
});
