// @vitest-environment jsdom
// A split shown before the resizable layout's code has arrived (a fresh module state per file).
import { act } from "react";
import { createRoot, type Root } from "react-dom/client";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { PaneTreeView, splitLayout, type TreeNode } from "./PaneTreeView";
import { SlotsProvider, useSlotsRegistry } from "./SlotsProvider";
import type { SlotsRegistry } from "./SlotsRegistry";

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;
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

const leaf = (id: string): TreeNode => ({ kind: "leaf", id });
const split: TreeNode = { kind: "split", id: "S", direction: "h", first: leaf("A"), second: leaf("B") };
const slotOf = (id: string) => container.querySelector(`[data-leaf-slot="${id}"]`);

/** Terminal stand-ins that follow their leaf's slot the way panes do. */
function panes(...ids: string[]) {
  return ids.map((id) => {
    const input = document.createElement("textarea");
    registry.subscribe(id, (slot) => slot?.appendChild(input));
    return input;
  });
}

beforeEach(() => {
  container = document.createElement("div");
  document.body.appendChild(container);
  root = createRoot(container);
  act(() =>
    root.render(
      <SlotsProvider>
        <Grab />
        <PaneTreeView node={split} activeLeafId="B" />
      </SlotsProvider>,
    ),
  );
});
afterEach(() => {
  act(() => root.unmount());
  container.remove();
});

describe("a split before its layout code arrives", () => {
  it("gives every leaf a slot at once, then moves the panes into the resizable layout and keeps the typing pane focused", async () => {
    expect(splitLayout.current()).toBeNull();
    const before = [slotOf("A"), slotOf("B")];
    expect(before.every(Boolean)).toBe(true);
    const [a, b] = panes("A", "B");
    expect(a.parentElement).toBe(before[0]);
    b.focus();

    await act(async () => {
      await splitLayout.load();
    });

    expect(slotOf("B")).not.toBe(before[1]);
    expect(b.parentElement).toBe(slotOf("B"));
    expect(a.parentElement).toBe(slotOf("A"));
    expect(document.activeElement).toBe(b);
    expect(container.querySelectorAll(".torvo-separator.torvo-sep-h")).toHaveLength(1);
  });
});
