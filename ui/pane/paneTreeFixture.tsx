// Test fixture for the pane tree: a jsdom root under the slots provider, and the registry it holds.
import { act } from "react";
import { createRoot, type Root } from "react-dom/client";
import { PaneTreeView, type TreeNode } from "./PaneTreeView";
import { SlotsProvider, useSlotsRegistry } from "./SlotsProvider";
import type { SlotsRegistry } from "./SlotsRegistry";

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;
// The split-panel component measures its group; jsdom has no layout.
globalThis.ResizeObserver ??= class {
  observe() {}
  unobserve() {}
  disconnect() {}
} as unknown as typeof ResizeObserver;

export const leaf = (id: string): TreeNode => ({ kind: "leaf", id });

export interface PaneTreeMount {
  readonly container: HTMLDivElement;
  readonly root: Root;
  /** The registry of the provider last rendered. */
  registry(): SlotsRegistry;
  show(node: TreeNode, activeLeafId: string): void;
  slotOf(id: string): Element | null;
  unmount(): void;
}

export function mountPaneTree(): PaneTreeMount {
  const container = document.createElement("div");
  document.body.appendChild(container);
  const root = createRoot(container);
  let registry: SlotsRegistry | null = null;
  function Grab() {
    registry = useSlotsRegistry();
    return null;
  }
  return {
    container,
    root,
    registry() {
      if (!registry) throw new Error("nothing rendered under the slots provider yet");
      return registry;
    },
    show(node, activeLeafId) {
      act(() =>
        root.render(
          <SlotsProvider>
            <Grab />
            <PaneTreeView node={node} activeLeafId={activeLeafId} />
          </SlotsProvider>,
        ),
      );
    },
    slotOf: (id) => container.querySelector(`[data-leaf-slot="${id}"]`),
    unmount() {
      act(() => root.unmount());
      container.remove();
    },
  };
}
