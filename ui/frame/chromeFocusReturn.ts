// Hands the keyboard back to the active terminal whenever the frame lets go of it: after a click on
// the frame's own controls (or a drag on them), and after a key that dismissed something (Escape
// closing a menu, the panel or a dialog; a chord closing the panel), so the next typed line reaches
// the shell instead of a tab, the "+" button or an element that has gone.

/** Controls whose click is done with the keyboard: it goes back to the terminal. */
const FRAME = ".torvo-titlebar, .torvo-popup, .torvo-update-banner, .torvo-sidebar-header, .torvo-dialog-layer";
/** The panel's body keeps the keyboard on its controls, unless the clicked control went away. */
const PANEL = ".torvo-sidebar";
/** Elements that keep the keyboard: text to type into, lists to pick from, menus and dialogs to answer. */
const KEEPS_FOCUS =
  "input, textarea, select, [contenteditable='true'], [role='dialog'], [role='alertdialog'], [role='listbox'], [role='menu']";
/** Subtrees that are out of use: a closed panel, a hidden view. */
const OUT_OF_USE = "[inert], [aria-hidden='true']";

export type ClickPlace = "frame" | "panel" | null;

export function clickPlace(target: Element | null): ClickPlace {
  if (target?.closest(FRAME)) return "frame";
  if (target?.closest(PANEL)) return "panel";
  return null;
}

/** Whether the focus is nowhere a key could do anything: on nothing, or on an element gone or put out of use. */
export function focusIsLost(active: Element | null, body: Element): boolean {
  if (active === null || active === body) return true;
  return !active.isConnected || active.closest(OUT_OF_USE) !== null;
}

/** Whether the focus, once a click in `place` is done, should be handed to the terminal. */
export function shouldReturnFocus(place: ClickPlace, active: Element | null, body: Element): boolean {
  if (place === null) return false;
  if (focusIsLost(active, body)) return true;
  return place === "frame" && active!.closest(KEEPS_FOCUS) === null;
}

/**
 * Whether the focus, once a key press is done, should be handed to the terminal: when the key took
 * away what had the focus, and after Escape when the focus sits on a frame control (a tab, the "+"
 * button), where Escape means "back to typing".
 */
export function keyReturnsFocus(key: string, active: Element | null, body: Element): boolean {
  if (focusIsLost(active, body)) return true;
  return key === "Escape" && active!.closest(FRAME) !== null && active!.closest(KEEPS_FOCUS) === null;
}

export function installChromeFocusReturn(doc: Document, focusTerminal: () => void): () => void {
  const win = doc.defaultView ?? window;
  // One pending check per kind, so a key typed right after a click does not cancel the click's.
  const frames = { pointer: 0, key: 0 };
  // After the event's own work, which may open a field, a menu or a dialog that keeps the keyboard.
  const later = (kind: keyof typeof frames, returns: () => boolean) => {
    cancelAnimationFrame(frames[kind]);
    frames[kind] = requestAnimationFrame(() => {
      if (returns()) focusTerminal();
    });
  };
  // Capture: the click's own handler may remove the control (the zen switch takes the panel away).
  const onClick = (e: MouseEvent) => {
    const place = clickPlace(e.target instanceof Element ? e.target : null);
    if (place !== null) later("pointer", () => shouldReturnFocus(place, doc.activeElement, doc.body));
  };
  // A press that ends somewhere else than it began (a tab dragged to a new place) fires no click, and
  // neither does the middle button closing a tab; their release hands the keyboard back the same way.
  // A click after a release only reschedules.
  const onRelease = (e: PointerEvent) => onClick(e);
  // On the window in the capture phase, installed before any menu or dialog: those stop the keys
  // they take (Escape above all) from going further.
  const onKey = (e: KeyboardEvent) => {
    const key = e.key;
    later("key", () => keyReturnsFocus(key, doc.activeElement, doc.body));
  };
  doc.addEventListener("click", onClick, true);
  doc.addEventListener("pointerup", onRelease, true);
  win.addEventListener("keydown", onKey, true);
  return () => {
    cancelAnimationFrame(frames.pointer);
    cancelAnimationFrame(frames.key);
    doc.removeEventListener("click", onClick, true);
    doc.removeEventListener("pointerup", onRelease, true);
    win.removeEventListener("keydown", onKey, true);
  };
}
