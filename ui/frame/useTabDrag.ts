// Drag-to-reorder on the tab bar: a press becomes a drag past the threshold, reorders live, swallows its click.

import { useCallback, useRef, useState, type PointerEvent as ReactPointerEvent } from "react";
import type { Tab, WorkspaceDispatch } from "../workspace/types";
import { dropIndex, isDragging } from "./tabDrag";

export interface TabPointerHandlers {
  onPointerDown: (e: ReactPointerEvent<HTMLElement>) => void;
  onPointerMove: (e: ReactPointerEvent<HTMLElement>) => void;
  onPointerUp: (e: ReactPointerEvent<HTMLElement>) => void;
  onPointerCancel: (e: ReactPointerEvent<HTMLElement>) => void;
  /** True when this click ends a drag and must not select the tab. */
  takeClick: () => boolean;
}

export function useTabDrag(tabs: readonly Tab[], dispatch: WorkspaceDispatch) {
  const [draggingId, setDraggingId] = useState<string | null>(null);
  const record = useRef<{ tabId: string; startX: number; active: boolean } | null>(null);
  const suppressClick = useRef(false);
  const elements = useRef(new Map<string, HTMLElement>());
  const latestTabs = useRef(tabs);
  latestTabs.current = tabs;

  const setElement = useCallback((tabId: string, el: HTMLElement | null) => {
    if (el) elements.current.set(tabId, el);
    else elements.current.delete(tabId);
  }, []);

  const end = (e: ReactPointerEvent<HTMLElement>) => {
    const r = record.current;
    record.current = null;
    if (e.currentTarget.hasPointerCapture?.(e.pointerId)) e.currentTarget.releasePointerCapture(e.pointerId);
    if (r?.active) {
      suppressClick.current = true;
      setDraggingId(null);
    }
  };

  const handlers = (tabId: string): TabPointerHandlers => ({
    onPointerDown: (e) => {
      if (e.button !== 0 || (e.target as Element).closest("button, input")) return;
      suppressClick.current = false; // a drag whose click never came must not eat this one
      record.current = { tabId, startX: e.clientX, active: false };
      e.currentTarget.setPointerCapture?.(e.pointerId);
    },
    onPointerMove: (e) => {
      const r = record.current;
      if (!r || r.tabId !== tabId || !isDragging(r.startX, e.clientX, r.active)) return;
      if (!r.active) {
        r.active = true;
        setDraggingId(tabId);
      }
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
    takeClick: () => {
      const swallow = suppressClick.current;
      suppressClick.current = false;
      return swallow;
    },
  });

  return { draggingId, setElement, handlers };
}
