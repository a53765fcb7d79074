import { describe, expect, it } from "vitest";
import { parseStoredWorkspace, serializeWorkspace } from "./storedWorkspace";
import type { WorkspaceState } from "./types";

const workspace: WorkspaceState = {
  activeTabId: "t2",
  tabs: [
    { id: "t1", title: "Shell", root: { kind: "leaf", id: "a", ptyId: "p-a", cwd: "/tmp" }, activeLeafId: "a" },
    {
      id: "t2",
      title: "Shell",
      name: "build",
      color: "#e5484d",
      activeLeafId: "c",
      root: {
        kind: "split",
        id: "s",
        direction: "h",
        first: { kind: "leaf", id: "b", ptyId: "p-b", title: "vim" },
        second: { kind: "leaf", id: "c", ptyId: null, shellId: "zsh" },
      },
    },
  ],
};

describe("stored workspace", () => {
  it("comes back exactly as it was handed over", () => {
    expect(parseStoredWorkspace(serializeWorkspace(workspace))).toEqual(workspace);
  });

  const broken = (change: (w: any) => void) => {
    const w = structuredClone(workspace) as any;
    change(w);
    return JSON.stringify(w);
  };
  it.each([
    ["nothing stored", null],
    ["empty text", ""],
    ["not JSON", "{tabs"],
    ["no tabs", broken((w) => (w.tabs = []))],
    ["an unknown active tab", broken((w) => (w.activeTabId = "zz"))],
    ["an active leaf outside its tab", broken((w) => (w.tabs[0].activeLeafId = "b"))],
    ["a node of unknown kind", broken((w) => (w.tabs[0].root.kind = "frame"))],
    ["a split with a missing side", broken((w) => delete w.tabs[1].root.second)],
    ["a bad direction", broken((w) => (w.tabs[1].root.direction = "x"))],
    ["a numeric session id", broken((w) => (w.tabs[0].root.ptyId = 5))],
    ["a leaf id used twice", broken((w) => (w.tabs[1].root.second.id = "a"))],
    ["a tab id used twice", broken((w) => (w.tabs[1].id = "t1"))],
  ])("refuses %s", (_what, text) => {
    expect(parseStoredWorkspace(text)).toBeNull();
  });
});
