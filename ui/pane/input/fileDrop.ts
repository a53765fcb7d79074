// Files dropped on the window are typed into the pane of the active tab under the pointer.

import type { DragDropEvent } from "../../host/window";

export interface Rect {
  left: number;
  top: number;
  right: number;
  bottom: number;
}

/**
 * The dropped paths this pane should type, or null when the drop is not for it: not a drop,
 * a background tab, no paths, or a point (physical pixels) outside the pane, edges included.
 */
export function dropPathsFor(event: DragDropEvent, tabActive: boolean, pixelRatio: number, rect: Rect): string[] | null {
  if (event.type !== "drop" || !tabActive || event.paths.length === 0) return null;
  const ratio = pixelRatio > 0 ? pixelRatio : 1;
  const x = event.position.x / ratio;
  const y = event.position.y / ratio;
  if (x < rect.left || x > rect.right || y < rect.top || y > rect.bottom) return null;
  return event.paths;
}
