// Gives the keyboard back to a pane's terminal when nothing else holds it.

/** Xterm's hidden text input, which receives the terminal's keys. */
const TERMINAL_INPUT = "textarea.xterm-helper-textarea, textarea";

/**
 * Focuses the terminal input inside the slot of `leafId` unless some element other
 * than the body already has the focus (a field the user just opened, for example).
 */
export function focusLeafIfIdle(leafId: string | undefined, doc: Document = document): void {
  if (leafId === undefined) return;
  const active = doc.activeElement;
  if (active !== null && active !== doc.body) return;
  // Compared by attribute rather than built into a selector, so no id can alter the query.
  const slot = Array.from(doc.querySelectorAll("[data-leaf-slot]")).find(
    (el) => el.getAttribute("data-leaf-slot") === leafId,
  );
  slot?.querySelector<HTMLElement>(TERMINAL_INPUT)?.focus();
}
