// @vitest-environment jsdom
// A split shown before the resizable layout's code has arrived (a fresh module state per file).
import { act } from "react";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { splitLayout, type TreeNode } from "./PaneTreeView";
import { leaf, mountPaneTree, type PaneTreeMount } from "./paneTreeFixture";

const split: TreeNode = { kind: "split", id: "S", direction: "h", first: leaf("A"), second: leaf("B") };
let tree: PaneTreeMount;

/** Terminal stand-ins that follow their leaf's slot the way panes do. */
function panes(...ids: string[]) {
  return ids.map((id) => {
    const input = document.createElement("textarea");
    tree.registry().subscribe(id, (slot) => slot?.appendChild(input));
    return input;
  });
}

beforeEach(() => {
  tree = mountPaneTree();
  tree.show(split, "B");
});
afterEach(() => tree.unmount());

describe("a split before its layout code arrives", () => {
  it("gives every leaf a slot at once, then moves the panes into the resizable layout and keeps the typing pane focused", async () => {
    expect(splitLayout.current()).toBeNull();
    const before = [tree.slotOf("A"), tree.slotOf("B")];
    expect(before.every(Boolean)).toBe(true);
    const [a, b] = panes("A", "B");
    expect(a.parentElement).toBe(before[0]);
    b.focus();

    await act(async () => {
      await splitLayout.load();
    });

    expect(tree.slotOf("B")).not.toBe(before[1]);
    expect(b.parentElement).toBe(tree.slotOf("B"));
    expect(a.parentElement).toBe(tree.slotOf("A"));
    expect(document.activeElement).toBe(b);
    expect(tree.container.querySelectorAll(".torvo-separator.torvo-sep-h")).toHaveLength(1);
  });
});
