// After a click on the frame's own controls (or a drag on them) the keyboard goes back to the active
// terminal, so typing right after choosing a colour, closing the panel, dismissing the banner or
// moving a tab reaches the shell.

/** Controls whose click is done with the keyboard: it goes back to the terminal. */
const FRAME = ".torvo-titlebar, .torvo-popup, .torvo-update-banner, .torvo-sidebar-header, .torvo-dialog-layer";
/** The panel's body keeps the keyboard on its controls, unless the clicked control went away. */
const PANEL = ".torvo-sidebar";
/** Elements that keep the keyboard: text to type into, lists to pick from, dialogs to answer. */
const KEEPS_FOCUS = "input, textarea, select, [contenteditable='true'], [role='dialog'], [role='alertdialog'], [role='listbox']";

export type ClickPlace = "frame" | "panel" | null;

export function clickPlace(target: Element | null): ClickPlace {
  if (target?.closest(FRAME)) return "frame";
  if (target?.closest(PANEL)) return "panel";
  return null;
}

/** Whether the focus, once a click in `place` is done, should be handed to the terminal. */
export function shouldReturnFocus(place: ClickPlace, active: Element | null, body: Element): boolean {
  if (place === null) return false;
  if (active === null || active === body) return true;
  return place === "frame" && active.closest(KEEPS_FOCUS) === null;
}

export function installChromeFocusReturn(doc: Document, focusTerminal: () => void): () => void {
  let frame = 0;
  // Capture: the click's own handler may remove the control (the zen switch takes the panel away).
  const onClick = (e: MouseEvent) => {
    const place = clickPlace(e.target instanceof Element ? e.target : null);
    if (place === null) return;
    cancelAnimationFrame(frame);
    // After the click's own work, which may open a field, a menu or a dialog that keeps the keyboard.
    frame = requestAnimationFrame(() => {
      if (shouldReturnFocus(place, doc.activeElement, doc.body)) focusTerminal();
    });
  };
  // A press that ends somewhere else than it began (a tab dragged to a new place) fires no click;
  // its release hands the keyboard back the same way. A click after a release only reschedules.
  const onRelease = (e: PointerEvent) => {
    if (e.button === 0) onClick(e);
  };
  doc.addEventListener("click", onClick, true);
  doc.addEventListener("pointerup", onRelease, true);
  return () => {
    cancelAnimationFrame(frame);
    doc.removeEventListener("click", onClick, true);
    doc.removeEventListener("pointerup", onRelease, true);
  };
}
