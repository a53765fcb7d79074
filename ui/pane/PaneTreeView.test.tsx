// @vitest-environment jsdom
import { act } from "react";
import { createRoot, type Root } from "react-dom/client";
import { afterEach, beforeAll, beforeEach, describe, expect, it } from "vitest";
import { PaneTreeView, splitLayout, type TreeNode } from "./PaneTreeView";
import { SlotsProvider, useSlotsRegistry } from "./SlotsProvider";
import type { SlotsRegistry } from "./SlotsRegistry";

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;
// The split-panel component measures its group; jsdom has no layout.
globalThis.ResizeObserver ??= class {
  observe() {}
  unobserve() {}
  disconnect() {}
} as unknown as typeof ResizeObserver;

let root: Root;
let container: HTMLDivElement;
let registry: SlotsRegistry;

function Grab() {
  registry = useSlotsRegistry();
  return null;
}

function show(node: TreeNode, active: string) {
  act(() =>
    root.render(
      <SlotsProvider>
        <Grab />
        <PaneTreeView node={node} activeLeafId={active} />
      </SlotsProvider>,
    ),
  );
}

const leaf = (id: string): TreeNode => ({ kind: "leaf", id });
const glowOf = (id: string) =>
  (container.querySelector(`[data-leaf-slot="${id}"] .torvo-pane-focus`) as HTMLElement).style.opacity;

// Fetched when a tab first splits; here it is ready before the first split.
beforeAll(() => splitLayout.load());
beforeEach(() => {
  container = document.createElement("div");
  document.body.appendChild(container);
  root = createRoot(container);
});
afterEach(() => {
  act(() => root.unmount());
  container.remove();
});

describe("PaneTreeView", () => {
  it("moves a split leaf's terminal into the new slot of the same id", () => {
    show(leaf("A"), "A");
    const seen: (Element | null)[] = [];
    registry.subscribe("A", (el) => seen.push(el));
    const first = container.querySelector('[data-leaf-slot="A"]');
    expect(seen).toEqual([first]);
    expect(glowOf("A")).toBe("0"); // a single pane never glows

    // A terminal element placed in the slot, as the pane does it.
    const term = document.createElement("div");
    first!.appendChild(term);

    show({ kind: "split", id: "S", direction: "h", first: leaf("A"), second: leaf("B") }, "B");
    const second = container.querySelector('[data-leaf-slot="A"]');
    expect(second).not.toBe(first);
    expect(seen).toEqual([first, null, second]);
    expect(glowOf("A")).toBe("0");
    expect(glowOf("B")).toBe("1");
    expect(container.querySelectorAll(".torvo-separator.torvo-sep-h")).toHaveLength(1);
  });

  it("nests splits with the separator class of their direction", () => {
    show(
      { kind: "split", id: "S", direction: "h", first: leaf("A"), second: { kind: "split", id: "T", direction: "v", first: leaf("B"), second: leaf("C") } },
      "C",
    );
    expect(container.querySelectorAll(".torvo-sep-h")).toHaveLength(1);
    expect(container.querySelectorAll(".torvo-sep-v")).toHaveLength(1);
    expect(["A", "B", "C"].map(glowOf)).toEqual(["0", "0", "1"]);
  });

  it("fails clearly without its provider", () => {
    const err = console.error;
    console.error = () => {};
    try {
      expect(() => act(() => root.render(<Grab />))).toThrow("useSlotsRegistry outside provider");
    } finally {
      console.error = err;
    }
  });
});
