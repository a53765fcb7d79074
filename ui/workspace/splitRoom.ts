// How small a pane may get: a split that would leave less is refused, and separators stop there.

import type { SplitDirection } from "./types";

/** A terminal narrower or lower than this shows too little to use (and 1-px panes pinned the page). */
export const MIN_PANE_COLS = 12;
export const MIN_PANE_ROWS = 4;
/** Below this the fit computes nonsense sizes; the minimum never goes under it. */
export const MIN_PANE_PX = 20;
/** The separator between two panes, as the style sheet draws it. */
export const SEPARATOR_PX = 3;
/** Room around the cells inside a pane (its padding and the widget's scroll bar gutter). */
const PANE_CHROME_PX = 16;

export interface Box {
  width: number;
  height: number;
}

/** The smallest pane for a font size: cell sizes estimated from it (monospace: 0.6 em wide, 1.2 em high). */
export function minPaneBox(fontSizePx: number): Box {
  const size = Number.isFinite(fontSizePx) && fontSizePx > 0 ? fontSizePx : 14;
  return {
    width: Math.max(MIN_PANE_PX, Math.ceil(MIN_PANE_COLS * size * 0.6) + PANE_CHROME_PX),
    height: Math.max(MIN_PANE_PX, Math.ceil(MIN_PANE_ROWS * size * 1.2) + PANE_CHROME_PX),
  };
}

/** The parts of a pane tree its minimum depends on. */
export type TreeShape = { kind: "leaf" } | { kind: "split"; direction: SplitDirection; first: TreeShape; second: TreeShape };

/** The smallest box a subtree fits in, every pane at its minimum. */
export function minTreeBox(node: TreeShape, min: Box): Box {
  if (node.kind === "leaf") return min;
  const a = minTreeBox(node.first, min);
  const b = minTreeBox(node.second, min);
  return node.direction === "h"
    ? { width: a.width + b.width + SEPARATOR_PX, height: Math.max(a.height, b.height) }
    : { width: Math.max(a.width, b.width), height: a.height + b.height + SEPARATOR_PX };
}

/** Whether a pane of `box` split in `direction` leaves both halves at least `min`. */
export function hasRoomToSplit(box: Box, direction: SplitDirection, min: Box): boolean {
  return direction === "h" ? box.width >= 2 * min.width + SEPARATOR_PX : box.height >= 2 * min.height + SEPARATOR_PX;
}

let current: Box = minPaneBox(14);

/** The smallest pane for the font size in use; the pane area keeps it current. */
export function paneMinimum(): Box {
  return current;
}
export function setPaneMinimum(fontSizePx: number): Box {
  current = minPaneBox(fontSizePx);
  return current;
}
