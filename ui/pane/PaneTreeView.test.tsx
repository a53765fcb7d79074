// @vitest-environment jsdom
import { act } from "react";
import { afterEach, beforeAll, beforeEach, describe, expect, it } from "vitest";
import { splitLayout } from "./PaneTreeView";
import { useSlotsRegistry } from "./SlotsProvider";
import { leaf, mountPaneTree, type PaneTreeMount } from "./paneTreeFixture";

let tree: PaneTreeMount;
const glowOf = (id: string) =>
  (tree.container.querySelector(`[data-leaf-slot="${id}"] .torvo-pane-focus`) as HTMLElement).style.opacity;

// Fetched when a tab first splits; here it is ready before the first split.
beforeAll(() => splitLayout.load());
beforeEach(() => {
  tree = mountPaneTree();
});
afterEach(() => tree.unmount());

describe("PaneTreeView", () => {
  it("moves a split leaf's terminal into the new slot of the same id", () => {
    tree.show(leaf("A"), "A");
    const seen: (Element | null)[] = [];
    tree.registry().subscribe("A", (el) => seen.push(el));
    const first = tree.slotOf("A");
    expect(seen).toEqual([first]);
    expect(glowOf("A")).toBe("0"); // a single pane never glows

    // A terminal element placed in the slot, as the pane does it.
    const term = document.createElement("div");
    first!.appendChild(term);

    tree.show({ kind: "split", id: "S", direction: "h", first: leaf("A"), second: leaf("B") }, "B");
    const second = tree.slotOf("A");
    expect(second).not.toBe(first);
    expect(seen).toEqual([first, null, second]);
    expect(glowOf("A")).toBe("0");
    expect(glowOf("B")).toBe("1");
    expect(tree.container.querySelectorAll(".torvo-separator.torvo-sep-h")).toHaveLength(1);
  });

  it("nests splits with the separator class of their direction", () => {
    tree.show(
      { kind: "split", id: "S", direction: "h", first: leaf("A"), second: { kind: "split", id: "T", direction: "v", first: leaf("B"), second: leaf("C") } },
      "C",
    );
    expect(tree.container.querySelectorAll(".torvo-sep-h")).toHaveLength(1);
    expect(tree.container.querySelectorAll(".torvo-sep-v")).toHaveLength(1);
    expect(["A", "B", "C"].map(glowOf)).toEqual(["0", "0", "1"]);
  });

  it("fails clearly without its provider", () => {
    const err = console.error;
    console.error = () => {};
    try {
      const Orphan = () => (useSlotsRegistry(), null);
      expect(() => act(() => tree.root.render(<Orphan />))).toThrow("useSlotsRegistry outside provider");
    } finally {
      console.error = err;
    }
  });
});
