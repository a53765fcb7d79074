import { describe, expect, it } from "vitest";
import { fontFamilyStack } from "./fontFamilyStack";
import { THEMES, THEME_NAMES, resolveTheme } from "./themes";

const custom = { background: "#101112", foreground: "#c0c0c0", cursor: "#ff00ff" };

describe("resolveTheme", () => {
  it("Custom recolours Obsidian and uses its background under the cursor", () => {
    expect(resolveTheme("Custom", custom)).toEqual({
      ...THEMES.Obsidian,
      background: "#101112",
      foreground: "#c0c0c0",
      cursor: "#ff00ff",
      cursorAccent: "#101112",
    });
    expect(resolveTheme("Custom", custom).selectionBackground).toBe("#3f3f46");
  });

  it.each([
    ["Dracula", "Dracula"],
    ["Tokyo Night", "Tokyo Night"],
    ["Monokai", "Obsidian"],
    ["", "Obsidian"],
    ["custom", "Obsidian"],
    ["constructor", "Obsidian"],
    ["__proto__", "Obsidian"],
  ])("%j resolves to %s", (name, want) => {
    expect(resolveTheme(name, custom)).toEqual(THEMES[want]);
  });

  it("offers the six themes in menu order, each complete and in #rrggbb form", () => {
    expect(THEME_NAMES).toEqual(["Obsidian", "Dracula", "Solarized Dark", "Gruvbox", "Tokyo Night", "Nord"]);
    for (const name of THEME_NAMES) {
      const colours = Object.values(THEMES[name]);
      expect(Object.keys(THEMES[name])).toHaveLength(21);
      for (const c of colours) expect(c).toMatch(/^#[0-9a-f]{6}$/);
    }
  });

  it.each([
    ["Nord", "brightCyan", "#8ec0d0"],
    ["Nord", "cyan", "#88c0d0"],
    ["Solarized Dark", "brightGreen", "#586e75"],
    ["Gruvbox", "white", "#a89984"],
    ["Dracula", "blue", "#bd93f9"],
    ["Obsidian", "selectionBackground", "#3f3f46"],
  ])("%s %s is %s", (name, key, want) => {
    expect((THEMES[name] as unknown as Record<string, string>)[key]).toBe(want);
  });
});

describe("fontFamilyStack", () => {
  it("puts the chosen font first, then the bundled and common ones", () => {
    expect(fontFamilyStack("Fira Code")).toBe(
      '"Fira Code", "JetBrains Mono", "Cascadia Mono", "Fira Code", Menlo, Consolas, monospace',
    );
  });
});
