// Pointer arithmetic of dragging a tab: when a press becomes a drag, and where the tab lands.

/** Pixels the pointer must travel sideways before a press on a tab becomes a drag; less is a click. */
export const DRAG_THRESHOLD = 4;

/** Whether a press that started at `startX` is a drag now that the pointer is at `x`. */
export function isDragging(startX: number, x: number, alreadyActive: boolean): boolean {
  return alreadyActive || Math.abs(x - startX) >= DRAG_THRESHOLD;
}

/** The dragged tab's new position: how many of the other tabs have their centre left of the pointer. */
export function dropIndex(pointerX: number, others: readonly { left: number; width: number }[]): number {
  return others.filter((r) => r.left + r.width / 2 < pointerX).length;
}
