import { describe, expect, it } from "vitest";
import { workspaceReducer as reduce } from "./workspaceReducer";
import { findNode } from "./paneTree";
import { leaf, shape, singleLeafTabs, split, tab } from "./testTrees";
import type { LeafNode, Tab, WorkspaceAction, WorkspaceState } from "./types";

const ids = (s: WorkspaceState) => s.tabs.map((t) => t.id);

/** One tab "t" with split(h, A, split(v, B, C)) and a second tab "u". */
function threeLeafTab(active: string): WorkspaceState {
  const root = split("s1", "h", leaf("A", { ptyId: "pa" }), split("s2", "v", leaf("B", { ptyId: "pb", cwd: "/src" }), leaf("C")));
  return { tabs: [tab("t", root, active), tab("u", leaf("U"), "U")], activeTabId: "t" };
}

function expectFreshSingleTab(s: WorkspaceState, oldIds: string[]) {
  expect(s.tabs).toHaveLength(1);
  const [t] = s.tabs;
  expect(s.activeTabId).toBe(t.id);
  expect(oldIds).not.toContain(t.id);
  expect(t.title).toBe("Shell");
  const root = t.root as LeafNode;
  expect(root.kind).toBe("leaf");
  expect(oldIds).not.toContain(root.id);
  expect(root).toEqual({ kind: "leaf", id: root.id, ptyId: null });
  expect(t.activeLeafId).toBe(root.id);
}

describe("CLOSE_TAB", () => {
  it.each([
    ["active middle of five selects its right neighbour", 5, 3, "t3", ["t1", "t2", "t4", "t5"], "t4"],
    ["active last selects the new last", 5, 5, "t5", ["t1", "t2", "t3", "t4"], "t4"],
    ["inactive tab keeps the active one", 5, 2, "t4", ["t1", "t2", "t3", "t5"], "t2"],
    ["active first selects the new first", 3, 1, "t1", ["t2", "t3"], "t2"],
    ["unknown id keeps tabs and active tab", 3, 2, "nope", ["t1", "t2", "t3"], "t2"],
  ])("%s", (_name, n, active, closed, wantTabs, wantActive) => {
    const s = reduce(singleLeafTabs(n, active), { type: "CLOSE_TAB", tabId: closed });
    expect(ids(s)).toEqual(wantTabs);
    expect(s.activeTabId).toBe(wantActive);
  });

  it("closing the only tab leaves one fresh tab on the default shell", () => {
    const before: WorkspaceState = { tabs: [tab("t1", leaf("l1", { shellId: "zsh", cwd: "/x" }), "l1")], activeTabId: "t1" };
    expectFreshSingleTab(reduce(before, { type: "CLOSE_TAB", tabId: "t1" }), ["t1", "l1"]);
  });
});

describe("CLOSE_PANE", () => {
  it.each([
    ["active C focuses its sibling B", "C", "C", "h(A,B)", "B"],
    ["active A collapses to the other subtree and focuses its first leaf", "A", "A", "v(B,C)", "B"],
    ["inactive B keeps the focus", "C", "B", "h(A,C)", "C"],
    ["inactive A keeps the focus", "B", "A", "v(B,C)", "B"],
  ])("%s", (_name, active, closed, wantShape, wantFocus) => {
    const before = threeLeafTab(active);
    const s = reduce(before, { type: "CLOSE_PANE", tabId: "t", leafId: closed });
    expect(shape(s.tabs[0].root)).toBe(wantShape);
    expect(s.tabs[0].activeLeafId).toBe(wantFocus);
    expect(s.tabs[1]).toBe(before.tabs[1]);
    // Surviving leaves keep their objects, so their terminals and sessions stay.
    for (const id of ["A", "B", "C"].filter((x) => x !== closed)) {
      expect(findNode(s.tabs[0].root, id)).toBe(findNode(before.tabs[0].root, id));
    }
  });

  it("closing A keeps the sibling subtree as the very same node", () => {
    const before = threeLeafTab("A");
    const s = reduce(before, { type: "CLOSE_PANE", tabId: "t", leafId: "A" });
    expect(s.tabs[0].root).toBe((before.tabs[0].root as { second: unknown }).second);
  });

  it("the last pane of the active middle tab closes the tab like CLOSE_TAB", () => {
    const s = reduce(singleLeafTabs(3, 2), { type: "CLOSE_PANE", tabId: "t2", leafId: "l2" });
    expect(ids(s)).toEqual(["t1", "t3"]);
    expect(s.activeTabId).toBe("t3");
  });

  it("the last pane of an inactive tab keeps the active tab", () => {
    const s = reduce(singleLeafTabs(3, 3), { type: "CLOSE_PANE", tabId: "t1", leafId: "l1" });
    expect(ids(s)).toEqual(["t2", "t3"]);
    expect(s.activeTabId).toBe("t3");
  });

  it("the only pane of the only tab leaves one fresh tab", () => {
    expectFreshSingleTab(reduce(singleLeafTabs(1, 1), { type: "CLOSE_PANE", tabId: "t1", leafId: "l1" }), ["t1", "l1"]);
  });

  it.each([
    ["unknown tab", "zz", "A"],
    ["unknown leaf", "t", "zz"],
    ["a split id", "t", "s2"],
  ])("%s keeps the very same tabs in a new state", (_name, tabId, leafId) => {
    const before = threeLeafTab("A");
    const s = reduce(before, { type: "CLOSE_PANE", tabId, leafId });
    expect(s).not.toBe(before);
    expect(s.tabs).toEqual(before.tabs);
    s.tabs.forEach((t, i) => expect(t).toBe(before.tabs[i]));
    expect(s.activeTabId).toBe("t");
  });
});

describe("SPLIT", () => {
  it("splitting A puts A first and a new focused leaf with A's shell second", () => {
    const A = leaf("A", { ptyId: "pa", shellId: "zsh", cwd: "/home" });
    const before: WorkspaceState = { tabs: [tab("t", A, "A")], activeTabId: "t" };
    const s = reduce(before, { type: "SPLIT", tabId: "t", leafId: "A", direction: "h", cwd: "/tmp" });
    const root = s.tabs[0].root;
    if (root.kind !== "split") throw new Error("expected a split");
    expect(root.direction).toBe("h");
    expect(root.first).toBe(A);
    expect(root.second).toEqual({ kind: "leaf", id: root.second.id, ptyId: null, shellId: "zsh", cwd: "/tmp" });
    expect(s.tabs[0].activeLeafId).toBe(root.second.id);
    expect(new Set([root.id, root.second.id, "A", "t"]).size).toBe(4);
  });

  it("an explicit shell wins; no cwd means none; the active tab stays even for another tab", () => {
    const before = singleLeafTabs(2, 1);
    const s = reduce(before, { type: "SPLIT", tabId: "t2", leafId: "l2", direction: "v", shellId: "bash" });
    expect(s.activeTabId).toBe("t1");
    expect(s.tabs[0]).toBe(before.tabs[0]);
    const root = s.tabs[1].root;
    if (root.kind !== "split") throw new Error("expected a split");
    expect(root.second).toEqual({ kind: "leaf", id: root.second.id, ptyId: null, shellId: "bash" });
  });

  it("splitting a split node wraps the whole subtree and inherits no shell", () => {
    const before = threeLeafTab("B");
    const s = reduce(before, { type: "SPLIT", tabId: "t", leafId: "s2", direction: "h" });
    const newId = s.tabs[0].activeLeafId;
    expect(shape(s.tabs[0].root)).toBe(`h(A,h(v(B,C),${newId}))`);
    expect((findNode(s.tabs[0].root, newId) as LeafNode).shellId).toBeUndefined();
  });

  it.each([
    ["unknown tab", "zz", "A"],
    ["unknown node", "t", "zz"],
  ])("%s: a late split changes no tab", (_name, tabId, leafId) => {
    const before = threeLeafTab("A");
    const s = reduce(before, { type: "SPLIT", tabId, leafId, direction: "h", cwd: "/x" });
    expect(s).not.toBe(before);
    s.tabs.forEach((t, i) => expect(t).toBe(before.tabs[i]));
  });
});

describe("MOVE_TAB", () => {
  it.each([
    ["negative index to the front", "t3", -3, ["t3", "t1", "t2", "t4"]],
    ["huge index to the end", "t2", 99, ["t1", "t3", "t4", "t2"]],
    ["forward to its final position", "t1", 2, ["t2", "t3", "t1", "t4"]],
    ["backward", "t4", 1, ["t1", "t4", "t2", "t3"]],
  ])("%s", (_name, tabId, toIndex, want) => {
    const s = reduce(singleLeafTabs(4, 2), { type: "MOVE_TAB", tabId, toIndex });
    expect(ids(s)).toEqual(want);
    expect(s.activeTabId).toBe("t2");
  });

  it.each([
    ["its own position", "t2", 1],
    ["an unknown tab", "zz", 0],
  ])("to %s returns the same state", (_name, tabId, toIndex) => {
    const before = singleLeafTabs(4, 2);
    expect(reduce(before, { type: "MOVE_TAB", tabId, toIndex })).toBe(before);
  });
});

describe("RENAME_TAB and SET_TAB_COLOR", () => {
  const named = (name?: string, color?: string): WorkspaceState => ({
    tabs: [tab("t", leaf("l"), "l", { ...(name ? { name } : {}), ...(color ? { color } : {}) })],
    activeTabId: "t",
  });

  it.each<[string, string | undefined, string | undefined]>([
    ["trims blanks around a name", "  work  ", "work"],
    ["all blanks removes the name", "   ", undefined],
    ["empty removes the name", "", undefined],
    ["absent removes the name", undefined, undefined],
  ])("%s", (_name, given, want) => {
    const s = reduce(named("old"), { type: "RENAME_TAB", tabId: "t", name: given });
    expect(s.tabs[0].name).toBe(want);
    expect("name" in s.tabs[0]).toBe(want !== undefined);
  });

  it.each<[string, WorkspaceState, WorkspaceAction]>([
    ["same name after trimming", named("work"), { type: "RENAME_TAB", tabId: "t", name: " work " }],
    ["blank name on an unnamed tab", named(), { type: "RENAME_TAB", tabId: "t", name: "  " }],
    ["same colour", named(undefined, "#f87171"), { type: "SET_TAB_COLOR", tabId: "t", color: "#f87171" }],
    ["no colour on an uncoloured tab", named(), { type: "SET_TAB_COLOR", tabId: "t" }],
    ["rename of an unknown tab", named(), { type: "RENAME_TAB", tabId: "zz", name: "x" }],
    ["colour of an unknown tab", named(), { type: "SET_TAB_COLOR", tabId: "zz", color: "#fff" }],
  ])("%s returns the same state", (_name, before, action) => {
    expect(reduce(before, action)).toBe(before);
  });

  it("sets and removes a colour", () => {
    const coloured = reduce(named(), { type: "SET_TAB_COLOR", tabId: "t", color: "#22d3ee" });
    expect(coloured.tabs[0].color).toBe("#22d3ee");
    const cleared = reduce(coloured, { type: "SET_TAB_COLOR", tabId: "t" });
    expect("color" in cleared.tabs[0]).toBe(false);
  });
});

describe("leaf updates keep identity", () => {
  const before = threeLeafTab("A");
  const B = findNode(before.tabs[0].root, "B") as LeafNode;
  const s2 = (before.tabs[0].root as { second: unknown }).second;

  it.each<[string, WorkspaceAction]>([
    ["SET_CWD with the current value", { type: "SET_CWD", tabId: "t", leafId: "B", cwd: "/src" }],
    ["SET_PTY with the current value", { type: "SET_PTY", tabId: "t", leafId: "A", ptyId: "pa" }],
    ["SET_LEAF_TITLE on a split id", { type: "SET_LEAF_TITLE", tabId: "t", leafId: "s2", title: "x" }],
    ["SET_PTY on a split id", { type: "SET_PTY", tabId: "t", leafId: "s1", ptyId: "x" }],
    ["SET_CWD on an unknown leaf", { type: "SET_CWD", tabId: "t", leafId: "zz", cwd: "/" }],
    ["SET_CWD on an unknown tab", { type: "SET_CWD", tabId: "zz", leafId: "A", cwd: "/" }],
    ["FOCUS_PANE on the focused leaf", { type: "FOCUS_PANE", tabId: "t", leafId: "A" }],
    ["FOCUS_PANE on an unknown tab", { type: "FOCUS_PANE", tabId: "zz", leafId: "A" }],
    ["an unknown action", { type: "NOPE" } as unknown as WorkspaceAction],
  ])("%s returns the same state", (_name, action) => {
    expect(reduce(before, action)).toBe(before);
  });

  it("SET_CWD copies only the path to the leaf", () => {
    const s = reduce(before, { type: "SET_CWD", tabId: "t", leafId: "C", cwd: "/srv" });
    expect((findNode(s.tabs[0].root, "C") as LeafNode).cwd).toBe("/srv");
    expect(findNode(s.tabs[0].root, "A")).toBe(findNode(before.tabs[0].root, "A"));
    expect(findNode(s.tabs[0].root, "B")).toBe(B);
    expect(s.tabs[0].root).not.toBe(before.tabs[0].root);
    expect(findNode(s.tabs[0].root, "s2")).not.toBe(s2);
    expect(s.tabs[1]).toBe(before.tabs[1]);
  });

  it("stores an empty title and a new session id as given", () => {
    const titled = reduce(before, { type: "SET_LEAF_TITLE", tabId: "t", leafId: "A", title: "vim" });
    const cleared = reduce(titled, { type: "SET_LEAF_TITLE", tabId: "t", leafId: "A", title: "" });
    expect((findNode(cleared.tabs[0].root, "A") as LeafNode).title).toBe("");
    const pty = reduce(before, { type: "SET_PTY", tabId: "t", leafId: "C", ptyId: "pc" });
    expect((findNode(pty.tabs[0].root, "C") as LeafNode).ptyId).toBe("pc");
  });

  it("FOCUS_PANE moves the focus without touching the tree or the active tab", () => {
    const s = reduce(before, { type: "FOCUS_PANE", tabId: "u", leafId: "U2" });
    expect(s.tabs[1].activeLeafId).toBe("U2");
    expect(s.tabs[1].root).toBe(before.tabs[1].root);
    expect(s.activeTabId).toBe("t");
  });
});

describe("NEW_TAB and SELECT_TAB", () => {
  it("appends an active tab with the given shell", () => {
    const s = reduce(singleLeafTabs(2, 1), { type: "NEW_TAB", shellId: "fish" });
    expect(s.tabs).toHaveLength(3);
    const t: Tab = s.tabs[2];
    expect(s.activeTabId).toBe(t.id);
    expect(t).toEqual({ id: t.id, title: "Shell", root: { kind: "leaf", id: t.activeLeafId, ptyId: null, shellId: "fish" }, activeLeafId: t.activeLeafId });
  });

  it("SELECT_TAB always gives a new state", () => {
    const before = singleLeafTabs(2, 1);
    const s = reduce(before, { type: "SELECT_TAB", tabId: "t1" });
    expect(s).not.toBe(before);
    expect(s.tabs).toBe(before.tabs);
  });
});
