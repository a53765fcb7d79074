// Slides an element in from the right with animation frames rather than a style transition. This web
// view (seen under Xvfb) can stall transitions and animation frames while nothing else repaints, and
// hit-testing then stays at the starting position: a panel that looks open would let clicks fall
// through to whatever lies under it. A timer makes sure the slide always ends where it should.

import { useEffect, useRef, type RefObject } from "react";

const easeOut = (t: number) => 1 - Math.pow(1 - t, 3);

/** Keeps `el` at translateX(hidden × 100%), moving `hidden` to 0 (open) or 1 (closed) over `ms`. */
export function useSlide(el: RefObject<HTMLElement | null>, open: boolean, ms: number): void {
  const hidden = useRef(open ? 0 : 1);
  useEffect(() => {
    const node = el.current;
    if (!node) return;
    const from = hidden.current;
    const to = open ? 0 : 1;
    const apply = (h: number) => {
      hidden.current = h;
      node.style.transform = h === 0 ? "none" : `translateX(${(h * 100).toFixed(3)}%)`;
    };
    if (from === to) {
      apply(to);
      return;
    }
    let frame = 0;
    let start: number | null = null;
    const step = (now: number) => {
      start ??= now;
      const t = Math.min(1, (now - start) / ms);
      apply(from + (to - from) * easeOut(t));
      if (t < 1) frame = requestAnimationFrame(step);
    };
    frame = requestAnimationFrame(step);
    const settle = setTimeout(() => {
      cancelAnimationFrame(frame);
      apply(to);
    }, ms + 50);
    // A reversal midway starts from wherever the panel is.
    return () => {
      cancelAnimationFrame(frame);
      clearTimeout(settle);
    };
  }, [el, open, ms]);
}
