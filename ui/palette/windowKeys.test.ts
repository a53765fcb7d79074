// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import { handleWindowKey, type KeyHandlerDeps } from "./windowKeys";

function setup(over: Partial<KeyHandlerDeps> = {}) {
  const calls: unknown[][] = [];
  const rec = (name: string) => (...args: unknown[]) => void calls.push([name, ...args]);
  const deps: KeyHandlerDeps = {
    isMac: false,
    workspace: {
      tabs: [
        { id: "t1", activeLeafId: "a" },
        { id: "t2", activeLeafId: "b" },
        { id: "t3", activeLeafId: "c" },
      ],
      activeTabId: "t3",
    },
    dispatch: rec("dispatch"),
    settings: { fontSize: 13, defaultShellId: "", zenMode: false },
    update: rec("update"),
    splitActivePane: rec("split"),
    cycleTab: rec("cycle"),
    toggleFullscreen: rec("fullscreen"),
    togglePalette: rec("palette"),
    toggleSidebar: rec("sidebar"),
    newWindow: rec("new-window"),
    focusTabs: rec("focus-tabs"),
    scrollback: rec("scrollback"),
    ...over,
  };
  return { deps, calls };
}

document.body.innerHTML = `
  <div class="xterm"><textarea class="xterm-helper-textarea" id="term"></textarea></div>
  <input id="rename" />
  <textarea id="notes"></textarea>
  <select id="choice"><option>x</option></select>
  <div contenteditable="true"><span id="editable">x</span></div>
  <div id="plain"></div>`;

// "C-S-w" style chords, as in the chord table tests.
function keydown(chord: string, targetId = "term") {
  const [, prefix, key] = /^((?:[CSAM]-)*)(.+)$/.exec(chord)!;
  const e = new KeyboardEvent("keydown", {
    key,
    ctrlKey: prefix.includes("C"),
    shiftKey: prefix.includes("S"),
    altKey: prefix.includes("A"),
    metaKey: prefix.includes("M"),
    bubbles: true,
    cancelable: true,
  });
  Object.defineProperty(e, "target", { value: document.getElementById(targetId) });
  return e;
}

describe("handleWindowKey", () => {
  it.each([
    ["C-S-W", "term", [["dispatch", { type: "CLOSE_PANE", tabId: "t3", leafId: "c" }]]],
    ["C-S-W", "plain", [["dispatch", { type: "CLOSE_PANE", tabId: "t3", leafId: "c" }]]],
    ["C-S-W", "rename", []],
    ["C-S-D", "notes", []],
    ["C-S-T", "choice", []],
    ["C-S-P", "editable", []], // even the palette chord stays with the field
  ])("%s from #%s", (chord, target, expected) => {
    const { deps, calls } = setup();
    const e = keydown(chord, target);
    handleWindowKey(e, deps);
    expect(calls).toEqual(expected);
    expect(e.defaultPrevented).toBe(expected.length > 0);
  });

  it.each<[string, unknown[][], Partial<KeyHandlerDeps>?]>([
    ["C-S-p", [["palette"]]],
    ["C-,", [["sidebar"]]],
    ["C-9", [["dispatch", { type: "SELECT_TAB", tabId: "t3" }]]],
    ["C-2", [["dispatch", { type: "SELECT_TAB", tabId: "t2" }]]],
    ["C-=", [["update", { fontSize: 14 }]]],
    ["C-0", [["update", { fontSize: 13 }]], { settings: { fontSize: 30, defaultShellId: "", zenMode: false } }],
    ["F11", [["fullscreen"]]],
    ["C-S-N", [["new-window"]]],
    ["C-S-T", [["dispatch", { type: "NEW_TAB" }]]],
    ["C-S-T", [["dispatch", { type: "NEW_TAB", shellId: "gone" }]], { settings: { fontSize: 13, defaultShellId: "gone", zenMode: false } }],
    ["C-S-D", [["split", "h"]]],
    ["C-S-E", [["split", "v"]]],
    ["C-S-Z", [["update", { zenMode: true }]]],
    ["C-S-ArrowRight", [["cycle", 1]]],
    ["C-S-R", []], // swallowed: prevented, nothing else
    ["C-PageUp", [["cycle", -1]]],
    ["C-Tab", [["cycle", 1]]],
    ["C-S-PageUp", [["dispatch", { type: "MOVE_TAB", tabId: "t3", toIndex: 1 }]]],
    ["C-S-PageDown", []], // the last tab stays last
    ["F6", [["focus-tabs"]]],
    ["C-S-Home", [["scrollback", "c", "top"]]],
    ["C-S-End", [["scrollback", "c", "bottom"]]],
    ["C-S-K", [["scrollback", "c", "clear"]]],
  ])("%s applies its action and is prevented", (chord, expected, over) => {
    const { deps, calls } = setup(over);
    const e = keydown(chord);
    handleWindowKey(e, deps);
    expect(calls).toEqual(expected);
    expect(e.defaultPrevented).toBe(true);
  });

  it("leaves keys without a shortcut, and digits past the last tab, to their default", () => {
    for (const chord of ["C-4", "a", "C-c", "C-S-x"]) {
      const { deps, calls } = setup();
      const e = keydown(chord);
      handleWindowKey(e, deps);
      expect([chord, calls, e.defaultPrevented]).toEqual([chord, [], false]);
    }
  });

  it("does nothing for pane commands when the active tab id names no tab", () => {
    const { deps, calls } = setup({ workspace: { tabs: [{ id: "t1", activeLeafId: "a" }], activeTabId: "gone" } });
    for (const chord of ["C-S-W", "C-S-D"]) handleWindowKey(keydown(chord), deps);
    expect(calls).toEqual([]);
  });
});
