import { describe, expect, it } from "vitest";
import { readWorkspaceRecord, windowRecord, WORKSPACE_RECORD_VERSION } from "./workspaceRecord";
import { workspaceReducer } from "./workspaceReducer";
import { leaf, split, tab } from "./testTrees";
import type { PaneNode, SplitNode, WorkspaceState } from "./types";

const shared = (node: PaneNode, ratio: number): SplitNode => ({ ...(node as SplitNode), ratio });

// As the host writes it: the page's workspace with each pane's directory filled in.
const saved: WorkspaceState = {
  activeTabId: "t2",
  tabs: [
    tab("t1", shared(split("s", "h", leaf("a", { ptyId: "p-a", cwd: "/tmp", title: "vim" }), leaf("b", { ptyId: "p-b", cwd: "/home/u" })), 0.3), "b"),
    tab("t2", leaf("c", { ptyId: "p-c", shellId: "zsh", cwd: "/srv" }), "c", { name: "logs", color: "#e5484d" }),
  ],
};
const record = (windows: unknown[], version: unknown = WORKSPACE_RECORD_VERSION) => JSON.stringify({ version, windows });

describe("the workspace record", () => {
  it("brings back tabs, names, colours, layout, shares, active pane and tab, and directories, with new shells", () => {
    const reading = readWorkspaceRecord(record([saved, saved]));
    expect(reading.kind).toBe("windows");
    if (reading.kind !== "windows") return;
    expect(reading.windows).toHaveLength(2);
    expect(reading.windows[0]).toEqual({
      activeTabId: "t2",
      tabs: [
        tab("t1", shared(split("s", "h", leaf("a", { cwd: "/tmp" }), leaf("b", { cwd: "/home/u" })), 0.3), "b"),
        tab("t2", leaf("c", { shellId: "zsh", cwd: "/srv" }), "c", { name: "logs", color: "#e5484d" }),
      ],
    });
  });

  it.each([
    ["nothing stored", null, "none"],
    ["an empty file", "", "none"],
    ["no windows", record([]), "none"],
    ["not JSON", '{"version":1,"win', "unreadable"],
    ["the host's marker of an oversized file", "oversized", "unreadable"],
    ["no version", JSON.stringify({ windows: [saved] }), "unreadable"],
    ["a later version", record([saved], 2), "unreadable"],
    ["a version as text", record([saved], "1"), "unreadable"],
    ["windows not a list", JSON.stringify({ version: 1, windows: saved }), "unreadable"],
    ["no window whole", record([{ tabs: [] }, 7]), "unreadable"],
  ])("%s: %s", (_what, text, kind) => expect(readWorkspaceRecord(text).kind).toBe(kind));

  it("leaves out a broken window and keeps the others; a share out of range comes back even", () => {
    const odd = structuredClone(saved) as any;
    odd.tabs[0].root.ratio = 1.5;
    const reading = readWorkspaceRecord(record([{ tabs: "x" }, odd]));
    expect(reading.kind === "windows" && reading.windows.length).toBe(1);
    if (reading.kind === "windows") expect(reading.windows[0].tabs[0].root).not.toHaveProperty("ratio");
  });

  it("hands a further window a record of its own that reads back the same", () => {
    const reading = readWorkspaceRecord(record([saved]));
    if (reading.kind !== "windows") throw new Error(reading.kind);
    expect(readWorkspaceRecord(windowRecord(reading.windows[0]))).toEqual(reading);
  });
});

describe("split shares", () => {
  const state: WorkspaceState = { activeTabId: "t1", tabs: [tab("t1", split("s", "v", leaf("a"), leaf("b")), "a"), tab("t2", leaf("c"), "c")] };
  it("keeps the share a split was dragged to, and nothing for shares out of range or unknown splits", () => {
    const moved = workspaceReducer(state, { type: "SET_SPLIT_RATIO", splitId: "s", ratio: 0.25 });
    expect(moved.tabs[0].root).toMatchObject({ ratio: 0.25 });
    expect(moved.tabs[1]).toBe(state.tabs[1]);
    expect(workspaceReducer(moved, { type: "SET_SPLIT_RATIO", splitId: "s", ratio: 0.25 })).toBe(moved);
    for (const ratio of [0, 1, -0.2, NaN]) expect(workspaceReducer(state, { type: "SET_SPLIT_RATIO", splitId: "s", ratio })).toBe(state);
    expect(workspaceReducer(state, { type: "SET_SPLIT_RATIO", splitId: "a", ratio: 0.5 })).toBe(state);
    expect(workspaceReducer(state, { type: "SET_SPLIT_RATIO", splitId: "nope", ratio: 0.5 })).toBe(state);
  });
});
