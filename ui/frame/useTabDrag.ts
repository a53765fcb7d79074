// Drag-to-reorder on the tab bar: a press becomes a drag past the threshold, reorders live, swallows its click.

import { useCallback, useRef, useState, type PointerEvent as ReactPointerEvent, type RefObject } from "react";
import type { Tab, WorkspaceDispatch } from "../workspace/types";
import { dropIndex, isDragging } from "./tabDrag";

export interface TabPointerHandlers {
  onPointerDown: (e: ReactPointerEvent<HTMLElement>) => void;
  /** True when this click ends a drag and must not select the tab. */
  takeClick: () => boolean;
}

/** Handlers for the tab row itself: moves and releases of a drag land there, wherever the pointer is. */
export interface RowPointerHandlers {
  onPointerMove: (e: ReactPointerEvent<HTMLElement>) => void;
  onPointerUp: (e: ReactPointerEvent<HTMLElement>) => void;
  onPointerCancel: (e: ReactPointerEvent<HTMLElement>) => void;
  onLostPointerCapture: (e: ReactPointerEvent<HTMLElement>) => void;
}

/** On the root while a tab is dragged: nothing in the document can be selected. */
const DRAGGING_CLASS = "torvo-tab-dragging";

/**
 * Reordering moves the dragged tab's element in the document, and a moved element loses its pointer
 * capture; so the capture is held by the row, which stays put, and the row follows the drag.
 */
export function useTabDrag(tabs: readonly Tab[], dispatch: WorkspaceDispatch, row: RefObject<HTMLElement | null>) {
  const [draggingId, setDraggingId] = useState<string | null>(null);
  const record = useRef<{ tabId: string; pointerId: number; startX: number; active: boolean } | null>(null);
  const suppressClick = useRef(false);
  const elements = useRef(new Map<string, HTMLElement>());
  const latestTabs = useRef(tabs);
  latestTabs.current = tabs;

  const setElement = useCallback((tabId: string, el: HTMLElement | null) => {
    if (el) elements.current.set(tabId, el);
    else elements.current.delete(tabId);
  }, []);

  const end = useCallback(() => {
    const r = record.current;
    record.current = null;
    if (!r) return;
    const el = row.current;
    if (el?.hasPointerCapture?.(r.pointerId)) el.releasePointerCapture(r.pointerId);
    if (r.active) {
      document.documentElement.classList.remove(DRAGGING_CLASS);
      suppressClick.current = true;
      setDraggingId(null);
    }
  }, [row]);

  const handlers = (tabId: string): TabPointerHandlers => ({
    onPointerDown: (e) => {
      if (e.button !== 0 || (e.target as Element).closest("button, input")) return;
      suppressClick.current = false; // a drag whose click never came must not eat this one
      record.current = { tabId, pointerId: e.pointerId, startX: e.clientX, active: false };
    },
    takeClick: () => {
      const swallow = suppressClick.current;
      suppressClick.current = false;
      return swallow;
    },
  });

  const rowHandlers: RowPointerHandlers = {
    onPointerMove: (e) => {
      const r = record.current;
      if (!r || r.pointerId !== e.pointerId) return;
      if ((e.buttons & 1) === 0) return end(); // released where the page never heard of it
      if (!isDragging(r.startX, e.clientX, r.active)) return;
      const { tabId } = r;
      if (!r.active) {
        r.active = true;
        // Only a real drag captures: a click must keep its own target to select the tab.
        row.current?.setPointerCapture?.(e.pointerId);
        document.documentElement.classList.add(DRAGGING_CLASS);
        setDraggingId(tabId);
      }
      // The press began a native text selection that would otherwise follow the pointer over the rows.
      const selection = document.getSelection();
      if (selection && !selection.isCollapsed) selection.removeAllRanges();
      const list = latestTabs.current;
      const others = list
        .filter((t) => t.id !== tabId)
        .map((t) => elements.current.get(t.id)?.getBoundingClientRect())
        .filter((rect): rect is DOMRect => rect !== undefined);
      const to = dropIndex(e.clientX, others);
      if (to !== list.findIndex((t) => t.id === tabId)) dispatch({ type: "MOVE_TAB", tabId, toIndex: to });
    },
    onPointerUp: end,
    onPointerCancel: end,
    onLostPointerCapture: end,
  };

  return { draggingId, setElement, handlers, rowHandlers };
}
