// Tells whether a key press comes from a text field that keeps its keys to itself.

const EDITABLE = "input, textarea, select, [contenteditable='true']";
/** The terminal widget's root element; its hidden text input still takes shortcuts. */
const TERMINAL_WIDGET = ".xterm";

/**
 * True when the event's target is an editable field outside any terminal widget
 * (palette, rename, find and settings fields): shortcuts must not fire there.
 */
export function isTextEntryTarget(target: EventTarget | null): boolean {
  if (!target || typeof (target as Element).closest !== "function") return false;
  const el = target as Element;
  return el.closest(EDITABLE) !== null && el.closest(TERMINAL_WIDGET) === null;
}
