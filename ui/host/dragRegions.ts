// Drag regions: a primary press on an element marked data-torvo-drag-region moves the window,
// a double press toggles maximize. Controls inside a region keep their own clicks.

export const DRAG_REGION_ATTRIBUTE = "data-torvo-drag-region";

const CONTROLS =
  "button, a[href], input, textarea, select, label, [contenteditable=''], [contenteditable='true'], [role='button']";

export interface DragActions {
  startDragging(): Promise<void>;
  toggleMaximize(): Promise<void>;
}

/** The drag region a press on `target` belongs to, or null when the press is not a drag. */
export function dragRegionOf(target: EventTarget | null): Element | null {
  if (!target || typeof (target as Element).closest !== "function") return null;
  const el = target as Element;
  const region = el.closest(`[${DRAG_REGION_ATTRIBUTE}]`);
  if (!region || region.getAttribute(DRAG_REGION_ATTRIBUTE) === "false") return null;
  const control = el.closest(CONTROLS);
  if (control && region.contains(control) && control !== region) return null;
  return region;
}

export function installDragRegions(doc: Document, actions: DragActions): () => void {
  const onMouseDown = (e: MouseEvent) => {
    if (e.button !== 0 || e.defaultPrevented) return;
    if (!dragRegionOf(e.target)) return;
    e.preventDefault(); // no text selection from a drag region
    if (e.detail === 2) actions.toggleMaximize().catch(() => {});
    else if (e.detail <= 1) actions.startDragging().catch(() => {});
  };
  doc.addEventListener("mousedown", onMouseDown);
  return () => doc.removeEventListener("mousedown", onMouseDown);
}
