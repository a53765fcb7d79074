// Keyboard use of a floating menu: it takes the focus when it opens, the arrows (and Home, End) move
// between its items, Enter chooses the focused one; Escape is the dismissal's own business.

import { useLayoutEffect, type RefObject } from "react";

const ITEMS = "[role='menuitem'], [role='menuitemradio'], [role='menuitemcheckbox']";
const NEXT = new Set(["ArrowDown", "ArrowRight"]);
const PREVIOUS = new Set(["ArrowUp", "ArrowLeft"]);

function enabledItems(menu: HTMLElement): HTMLElement[] {
  return Array.from(menu.querySelectorAll<HTMLElement>(ITEMS)).filter((el) => !(el as HTMLButtonElement).disabled);
}

/** The index the focus moves to for `key`, wrapping at both ends; null for keys that do not move it. */
export function menuStep(key: string, current: number, count: number): number | null {
  if (count === 0) return null;
  if (key === "Home") return 0;
  if (key === "End") return count - 1;
  if (NEXT.has(key)) return current < 0 ? 0 : (current + 1) % count;
  if (PREVIOUS.has(key)) return current < 0 ? count - 1 : (current - 1 + count) % count;
  return null;
}

export function useMenuKeys(menu: RefObject<HTMLElement | null>): void {
  // In the commit that shows the menu, so a key pressed as it appears already moves in it.
  useLayoutEffect(() => {
    const el = menu.current;
    if (!el) return;
    enabledItems(el)[0]?.focus({ preventScroll: true });
    const onKey = (e: KeyboardEvent) => {
      if (e.ctrlKey || e.altKey || e.metaKey) return;
      const items = enabledItems(el);
      const next = menuStep(e.key, items.indexOf(document.activeElement as HTMLElement), items.length);
      if (next === null) return;
      e.preventDefault();
      e.stopPropagation();
      items[next].focus({ preventScroll: true });
    };
    el.addEventListener("keydown", onKey);
    return () => el.removeEventListener("keydown", onKey);
  }, [menu]);
}
