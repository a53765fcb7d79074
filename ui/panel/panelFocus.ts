// Keeps the keyboard inside the open panel: Tab and Shift+Tab go round its controls.

const FOCUSABLE = "button, [href], input, select, textarea, [tabindex]";

/** The panel's controls the keyboard can reach, in document order. */
export function tabStops(root: HTMLElement): HTMLElement[] {
  return Array.from(root.querySelectorAll<HTMLElement>(FOCUSABLE)).filter(
    (el) =>
      el.tabIndex >= 0 &&
      !(el as HTMLButtonElement).disabled &&
      el.closest("[inert], [hidden]") === null,
  );
}

/** The control Tab (or Shift+Tab) moves to from `active`, going round at both ends. */
export function nextTabStop(stops: readonly HTMLElement[], active: Element | null, backwards: boolean): HTMLElement | null {
  if (stops.length === 0) return null;
  const at = stops.indexOf(active as HTMLElement);
  if (at < 0) return backwards ? stops[stops.length - 1] : stops[0];
  return stops[(at + (backwards ? -1 : 1) + stops.length) % stops.length];
}
