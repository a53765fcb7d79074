// Keeps a crowded tab row usable: the active tab scrolled into view, the wheel scrolling sideways,
// and flags for the edges beyond which more tabs lie.

import { useCallback, useEffect, useLayoutEffect, useState, type RefObject } from "react";

/** The width of the fade at an edge beyond which more tabs lie (frame.css). */
const EDGE_FADE_PX = 32;

export interface RowOverflow {
  before: boolean;
  after: boolean;
}

/** Whether content lies beyond each edge of a horizontally scrolled box (a pixel of slack for rounding). */
export function rowOverflow(scrollLeft: number, clientWidth: number, scrollWidth: number): RowOverflow {
  return { before: scrollLeft > 1, after: scrollLeft + clientWidth < scrollWidth - 1 };
}

/** The scroll offset that shows [left, left + width) with the least movement from `scrollLeft`. */
export function scrollToShow(scrollLeft: number, clientWidth: number, left: number, width: number): number {
  if (left < scrollLeft) return left;
  if (left + width > scrollLeft + clientWidth) return Math.min(left, left + width - clientWidth);
  return scrollLeft;
}

export function useTabRowScroll(row: RefObject<HTMLElement | null>, activeTabId: string, tabCount: number) {
  const [overflow, setOverflow] = useState<RowOverflow>({ before: false, after: false });

  const measure = useCallback(() => {
    const el = row.current;
    if (!el) return;
    const next = rowOverflow(el.scrollLeft, el.clientWidth, el.scrollWidth);
    setOverflow((old) => (old.before === next.before && old.after === next.after ? old : next));
  }, [row]);

  // A new, moved or chosen tab is brought into view, before paint; and again when its label
  // grows (a new tab learns its shell's title a moment later) or its entrance ends.
  useLayoutEffect(() => {
    const el = row.current;
    const tab = el && Array.from(el.querySelectorAll<HTMLElement>("[data-tab-id]")).find((t) => t.getAttribute("data-tab-id") === activeTabId);
    if (!el || !tab) return;
    const show = () => {
      const left = tab.offsetLeft; // the row is the tabs' offset parent: a place in its content
      // Clear of the fades at the edges too.
      el.scrollLeft = scrollToShow(el.scrollLeft, el.clientWidth, left - EDGE_FADE_PX, tab.offsetWidth + 2 * EDGE_FADE_PX);
      measure();
    };
    show();
    let lastWidth = tab.offsetWidth;
    const observer = new ResizeObserver(() => {
      if (tab.offsetWidth === lastWidth) return;
      lastWidth = tab.offsetWidth;
      show();
    });
    observer.observe(tab);
    // A new tab slides in from a little to the left, and the row cannot scroll past where it is
    // drawn meanwhile: show it again once it has arrived.
    tab.addEventListener("animationend", show);
    return () => {
      observer.disconnect();
      tab.removeEventListener("animationend", show);
    };
  }, [row, activeTabId, tabCount, measure]);

  useEffect(() => {
    const el = row.current;
    if (!el) return;
    // The vertical wheel has nothing to scroll here: it moves the row sideways.
    const onWheel = (e: WheelEvent) => {
      if (e.deltaY === 0 || Math.abs(e.deltaX) > Math.abs(e.deltaY) || el.scrollWidth <= el.clientWidth) return;
      e.preventDefault();
      el.scrollLeft += e.deltaMode === WheelEvent.DOM_DELTA_LINE ? e.deltaY * 40 : e.deltaY;
    };
    const observer = new ResizeObserver(measure);
    observer.observe(el);
    el.addEventListener("wheel", onWheel, { passive: false });
    el.addEventListener("scroll", measure, { passive: true });
    return () => {
      observer.disconnect();
      el.removeEventListener("wheel", onWheel);
      el.removeEventListener("scroll", measure);
    };
  }, [row, measure]);

  return overflow;
}
