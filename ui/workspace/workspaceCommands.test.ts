import { describe, expect, it, vi } from "vitest";
import { cycleTab, splitActivePane } from "./workspaceCommands";
import { leaf, singleLeafTabs, tab } from "./testTrees";
import type { LeafNode, WorkspaceAction, WorkspaceState } from "./types";

function oneLeaf(l: Partial<LeafNode>): WorkspaceState {
  return { tabs: [tab("t", leaf("A", l), "A")], activeTabId: "t" };
}

describe("splitActivePane", () => {
  it.each<[string, Partial<LeafNode>, boolean, () => Promise<string | null>, string | undefined, boolean]>([
    ["known cwd is used at once off macOS", { cwd: "/known", ptyId: "p" }, false, async () => "/live", "/known", false],
    ["macOS always asks the host", { cwd: "/known", ptyId: "p" }, true, async () => "/live", "/live", true],
    ["no cwd asks the host", { ptyId: "p" }, false, async () => "/live", "/live", true],
    ["a null answer gives no cwd", { ptyId: "p" }, false, async () => null, undefined, true],
    ["a failed query gives no cwd", { ptyId: "p" }, false, () => Promise.reject("boom"), undefined, true],
    ["no session and no cwd asks nothing", {}, true, async () => "/live", undefined, false],
  ])("%s", async (_name, l, isMac, answer, wantCwd, wantAsked) => {
    const queryCwd = vi.fn(answer);
    const actions: WorkspaceAction[] = [];
    await splitActivePane(oneLeaf(l), (a) => actions.push(a), "v", { isMac, queryCwd });
    expect(queryCwd).toHaveBeenCalledTimes(wantAsked ? 1 : 0);
    if (wantAsked) expect(queryCwd).toHaveBeenCalledWith("p");
    expect(actions).toEqual([
      { type: "SPLIT", tabId: "t", leafId: "A", direction: "v", ...(wantCwd ? { cwd: wantCwd } : {}) },
    ]);
  });

  it("refuses a split without room, tells the user and asks the host nothing", async () => {
    const queryCwd = vi.fn(async () => "/live");
    const dispatch = vi.fn();
    const refused = vi.fn();
    const hasRoom = vi.fn((_leaf: string, direction: "h" | "v") => direction === "v");
    await splitActivePane(oneLeaf({ ptyId: "p" }), dispatch, "h", { isMac: false, queryCwd, hasRoom, refused });
    expect(hasRoom).toHaveBeenCalledWith("A", "h");
    expect(refused).toHaveBeenCalledTimes(1);
    expect(dispatch).not.toHaveBeenCalled();
    expect(queryCwd).not.toHaveBeenCalled();
    await splitActivePane(oneLeaf({ ptyId: "p" }), dispatch, "v", { isMac: false, queryCwd, hasRoom, refused });
    expect(dispatch).toHaveBeenCalledTimes(1);
    expect(refused).toHaveBeenCalledTimes(1);
  });

  it("does nothing without an active tab", async () => {
    const dispatch = vi.fn();
    await splitActivePane({ ...singleLeafTabs(2, 1), activeTabId: "gone" }, dispatch, "h", { isMac: false, queryCwd: vi.fn() });
    expect(dispatch).not.toHaveBeenCalled();
  });
});

describe("cycleTab", () => {
  it.each<[number, number, -1 | 1, string | null]>([
    [3, 3, 1, "t1"],
    [3, 1, -1, "t3"],
    [3, 2, 1, "t3"],
    [3, 2, -1, "t1"],
    [1, 1, 1, null],
  ])("%i tabs, active %i, step %i selects %s", (n, active, step, want) => {
    const dispatch = vi.fn();
    cycleTab(singleLeafTabs(n, active), dispatch, step);
    if (want === null) expect(dispatch).not.toHaveBeenCalled();
    else expect(dispatch).toHaveBeenCalledWith({ type: "SELECT_TAB", tabId: want });
  });
});
