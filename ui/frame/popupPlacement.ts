// Where the shell picker and the tab menu open, kept inside the window.

/** The picker's minimum width, and how close it may come to the window's edge. */
export const PICKER_WIDTH = 224;
export const PICKER_MARGIN = 4;
/** The tab menu is 192 pixels wide; keeping it this far from the right edge leaves room for its shadow. */
export const MENU_EDGE_GAP = 200;

export function pickerPosition(button: { left: number; bottom: number }, windowWidth: number): { left: number; top: number } {
  const left = Math.max(PICKER_MARGIN, Math.min(button.left, windowWidth - PICKER_WIDTH - PICKER_MARGIN));
  return { left, top: button.bottom + 4 };
}

export function menuPosition(pointerX: number, pointerY: number, windowWidth: number): { x: number; y: number } {
  return { x: Math.min(pointerX, windowWidth - MENU_EDGE_GAP), y: pointerY + 4 };
}
