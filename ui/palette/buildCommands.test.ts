import { describe, expect, it } from "vitest";
import { buildCommands, type PaletteInputs, type PaletteSettings, type PaletteTab } from "./buildCommands";
import { filterCommands } from "./filterCommands";

const settings: PaletteSettings = {
  defaultShellId: "",
  themeName: "Dracula",
  glow: false,
  crt: true,
  vignette: false,
  fontSize: 13,
  zenMode: false,
  quickTerminal: true,
};

const tabs = (n: number): PaletteTab[] =>
  Array.from({ length: n }, (_, i) => ({ id: `t${i + 1}`, activeLeafId: `l${i + 1}` }));

function setup(over: Partial<PaletteInputs<PaletteTab>> = {}, isMac = false) {
  const calls: unknown[][] = [];
  const rec = (name: string) => (...args: unknown[]) => calls.push([name, ...args]);
  const inputs: PaletteInputs<PaletteTab> = {
    isMac,
    tabs: tabs(2),
    activeTabId: "t2",
    settings,
    shells: [],
    themeNames: ["Obsidian", "Dracula"],
    tabColours: [{ name: "Green", value: "#34d399" }, { name: "Red", value: "#f87171" }],
    tabLabel: (t) => `label ${t.id}`,
    ...over,
  };
  const list = buildCommands(inputs, {
    dispatch: rec("dispatch"),
    update: rec("update"),
    splitActivePane: rec("split"),
    cycleTab: rec("cycle"),
    toggleFullscreen: rec("fullscreen"),
    openSidebar: rec("sidebar"),
    renameTab: rec("rename"),
    newWindow: rec("new-window"),
    scrollback: rec("scrollback"),
  });
  const run = (id: string) => {
    const cmd = list.find((c) => c.id === id);
    if (!cmd) throw new Error(`no command ${id}`);
    cmd.run();
    return calls.splice(0);
  };
  return { list, run, byId: (id: string) => list.find((c) => c.id === id) };
}

describe("buildCommands", () => {
  it("lists every command in order with Linux hints", () => {
    const { list } = setup({ tabs: [{ id: "t1", activeLeafId: "l1", color: "#f87171" }, ...tabs(2).slice(1)] });
    expect(list.map((c) => [c.id, c.group, c.label, c.hint ?? null, c.swatch ?? null])).toEqual([
      ["new-tab", "Tab", "New tab", "Ctrl+Shift+T", null],
      ["split-right", "Pane", "Split right", "Ctrl+Shift+D", null],
      ["split-down", "Pane", "Split down", "Ctrl+Shift+E", null],
      ["close-pane", "Pane", "Close pane", "Ctrl+Shift+W", null],
      ["scroll-top", "Pane", "Scroll to top", "Ctrl+Shift+Home", null],
      ["scroll-bottom", "Pane", "Scroll to bottom", "Ctrl+Shift+End", null],
      ["clear-scrollback", "Pane", "Clear scrollback", "Ctrl+Shift+K", null],
      ["copy-output", "Pane", "Copy last command's output", "Ctrl+Shift+O", null],
      ["select-output", "Pane", "Select command output", "Ctrl+Shift+S", null],
      ["copy-command", "Pane", "Copy last command", "Ctrl+Shift+L", null],
      ["rename-tab", "Tab", "Rename tab", null, null],
      ["next-tab", "Tab", "Next tab", null, null],
      ["prev-tab", "Tab", "Previous tab", null, null],
      ["goto-t1", "Go to", "label t1", "Ctrl+1", "#f87171"],
      ["goto-t2", "Go to", "label t2", "Ctrl+2", null],
      ["color-#34d399", "Colour", "Tab colour: Green", null, "#34d399"],
      ["color-#f87171", "Colour", "Tab colour: Red", null, "#f87171"],
      ["color-default", "Colour", "Tab colour: Default", null, null],
      ["theme-Obsidian", "Theme", "Obsidian", null, null],
      ["theme-Dracula", "Theme", "Dracula", "current", null],
      ["glow", "Effect", "Turn on text glow", null, null],
      ["crt", "Effect", "Turn off CRT scanlines", null, null],
      ["vignette", "Effect", "Turn on vignette", null, null],
      ["font-up", "View", "Increase font size", null, null],
      ["font-down", "View", "Decrease font size", null, null],
      ["font-reset", "View", "Reset font size", null, null],
      ["zen", "View", "Enter zen mode", "Ctrl+Shift+Z", null],
      ["fullscreen", "View", "Toggle fullscreen", "F11", null],
      ["quick", "App", "Disable quick terminal (Ctrl+`)", null, null],
      ["new-window", "App", "New Window", "Ctrl+Shift+N", null],
      ["settings", "App", "Open settings", "Ctrl+,", null],
    ]);
  });

  it("uses the macOS hints on macOS", () => {
    const { byId } = setup({}, true);
    expect(["new-tab", "split-right", "split-down", "close-pane", "goto-t2", "zen", "fullscreen", "settings"].map((id) => byId(id)!.hint))
      .toEqual(["⌘T", "⌘D", "⌘⇧D", "⌘W", "⌘2", "Ctrl+Shift+Z", "⌃⌘F", "⌘,"]);
  });

  it("hints the first eight tabs only", () => {
    const hints = setup({ tabs: tabs(10), activeTabId: "t1" }).list.filter((c) => c.group === "Go to").map((c) => c.hint);
    expect(hints).toEqual(["Ctrl+1", "Ctrl+2", "Ctrl+3", "Ctrl+4", "Ctrl+5", "Ctrl+6", "Ctrl+7", "Ctrl+8", undefined, undefined]);
  });

  it("offers one new-tab row per shell only when several shells exist", () => {
    const one = setup({ shells: [{ id: "zsh", name: "zsh" }] }).list.map((c) => c.id);
    expect(one.filter((id) => id.startsWith("new-tab"))).toEqual(["new-tab"]);
    const { list, run } = setup({ shells: [{ id: "zsh", name: "Zsh" }, { id: "bash", name: "Bash" }] });
    expect(list.slice(0, 3).map((c) => c.label)).toEqual(["New tab", "New tab with Zsh", "New tab with Bash"]);
    expect(run("new-tab-bash")).toEqual([["dispatch", { type: "NEW_TAB", shellId: "bash" }]]);
  });

  it("opens a new tab with the default shell setting, or without a shell id", () => {
    expect(setup().run("new-tab")).toEqual([["dispatch", { type: "NEW_TAB" }]]);
    // The setting is passed as it is, detected or not.
    const withDefault = setup({ settings: { ...settings, defaultShellId: "fish" } });
    expect(withDefault.run("new-tab")).toEqual([["dispatch", { type: "NEW_TAB", shellId: "fish" }]]);
  });

  it("runs workspace and window operations on the current tab", () => {
    const { run } = setup();
    expect(run("split-right")).toEqual([["split", "h"]]);
    expect(run("split-down")).toEqual([["split", "v"]]);
    expect(run("close-pane")).toEqual([["dispatch", { type: "CLOSE_PANE", tabId: "t2", leafId: "l2" }]]);
    expect(run("rename-tab")).toEqual([["rename", "t2"]]);
    expect(run("scroll-top")).toEqual([["scrollback", "l2", "top"]]);
    expect(run("scroll-bottom")).toEqual([["scrollback", "l2", "bottom"]]);
    expect(run("clear-scrollback")).toEqual([["scrollback", "l2", "clear"]]);
    expect(run("copy-output")).toEqual([["scrollback", "l2", "copy-output"]]);
    expect(run("select-output")).toEqual([["scrollback", "l2", "select-output"]]);
    expect(run("copy-command")).toEqual([["scrollback", "l2", "copy-command"]]);
    expect(run("next-tab")).toEqual([["cycle", 1]]);
    expect(run("prev-tab")).toEqual([["cycle", -1]]);
    expect(run("goto-t1")).toEqual([["dispatch", { type: "SELECT_TAB", tabId: "t1" }]]);
    expect(run("color-#f87171")).toEqual([["dispatch", { type: "SET_TAB_COLOR", tabId: "t2", color: "#f87171" }]]);
    expect(run("color-default")).toEqual([["dispatch", { type: "SET_TAB_COLOR", tabId: "t2" }]]);
    expect(run("fullscreen")).toEqual([["fullscreen"]]);
    expect(run("settings")).toEqual([["sidebar"]]);
    expect(run("new-window")).toEqual([["new-window"]]);
  });

  it("does nothing for current-tab commands when no tab is active", () => {
    const { run } = setup({ activeTabId: "gone" });
    for (const id of ["close-pane", "rename-tab", "clear-scrollback", "color-#34d399", "color-default"]) expect(run(id)).toEqual([]);
  });

  it("changes settings by flag only, with font sizes kept within 8..32", () => {
    const { run } = setup({ settings: { ...settings, fontSize: 32, glow: false, zenMode: true, quickTerminal: false } });
    expect(run("glow")).toEqual([["update", { glow: true }]]); // intensity left alone
    expect(run("crt")).toEqual([["update", { crt: false }]]);
    expect(run("vignette")).toEqual([["update", { vignette: true }]]);
    expect(run("font-up")).toEqual([["update", { fontSize: 32 }]]);
    expect(run("font-down")).toEqual([["update", { fontSize: 31 }]]);
    expect(run("font-reset")).toEqual([["update", { fontSize: 13 }]]);
    expect(run("zen")).toEqual([["update", { zenMode: false }]]);
    expect(run("quick")).toEqual([["update", { quickTerminal: true }]]);
    expect(run("theme-Obsidian")).toEqual([["update", { themeName: "Obsidian" }]]);
    expect(setup({ settings: { ...settings, fontSize: 8 } }).run("font-down")).toEqual([["update", { fontSize: 8 }]]);
  });

  it("ranks the full list: tab keeps the Tab group in order; split gives the two splits", () => {
    const { list } = setup({ shells: [{ id: "zsh", name: "zsh" }, { id: "bash", name: "bash" }] });
    const tabRows = filterCommands(list, "tab").filter((c) => c.group === "Tab").map((c) => c.id);
    expect(filterCommands(list, "tab").slice(0, tabRows.length).map((c) => c.id)).toEqual(
      list.filter((c) => c.group === "Tab").map((c) => c.id),
    );
    expect(tabRows[0]).toBe("new-tab");
    expect(filterCommands(list, "split").map((c) => c.label)).toEqual(["Split right", "Split down"]);
  });
});
