// Moving through the tab row with the keyboard: the tabs, then the new-tab button, in row order.

/** The tab row's stops: every tab, then the new-tab button. */
export const TAB_ROW_STOPS = ".torvo-tab, .torvo-newtab";

/** The stop the focus moves to for `key` (wrapping), or null for keys that do not move it. */
export function tabRowStep(key: string, current: number, count: number): number | null {
  if (count === 0) return null;
  switch (key) {
    case "ArrowRight":
      return current < 0 ? 0 : (current + 1) % count;
    case "ArrowLeft":
      return current < 0 ? count - 1 : (current - 1 + count) % count;
    case "Home":
      return 0;
    case "End":
      return count - 1;
    default:
      return null;
  }
}

/** Whether the key asks for a context menu from the keyboard (the Menu key, Shift+F10). */
export function isMenuKey(e: Pick<KeyboardEvent, "key" | "shiftKey" | "ctrlKey" | "altKey" | "metaKey">): boolean {
  if (e.ctrlKey || e.altKey || e.metaKey) return false;
  return e.key === "ContextMenu" || (e.key === "F10" && e.shiftKey);
}

/** Puts the keyboard on the active tab, where the arrows take over; false when there is no tab row. */
export function focusTabRow(doc: Document = document): boolean {
  const tab = doc.querySelector<HTMLElement>(".torvo-tab[data-active='true']") ?? doc.querySelector<HTMLElement>(".torvo-tab");
  if (!tab) return false;
  tab.focus();
  tab.scrollIntoView?.({ block: "nearest", inline: "nearest" });
  return true;
}
