// Mouse around a pane's terminal: focus on press, copy on select, right-click and middle-click paste.
//
// While a program takes the mouse, its clicks are its own: right and middle clicks reach it as
// reports only, and Shift+right-click pastes, as Shift+drag selects.

export interface PaneMouseDeps {
  onFocus(): void;
  selection(): string;
  copyOnSelect(): boolean;
  rightClickPaste(): boolean;
  /** Whether a program gets mouse reports: then a middle click is the program's. */
  mouseReporting(): boolean;
  /** Whether the platform has a primary selection (X11). */
  hasPrimary: boolean;
  writeClipboard(text: string): Promise<unknown>;
  writePrimary(text: string): Promise<unknown>;
  /** Pastes the primary selection's text into the terminal. */
  pastePrimary(): void;
  pasteFromClipboard(): void;
  /** The pane's filtered paste, for text the web view hands over in a paste event. */
  pasteText(text: string): void;
}

const LEFT = 0;
const MIDDLE = 1;

/** Installs the listeners; returns their removal. */
export function installPaneMouse(host: HTMLElement, win: Window, deps: PaneMouseDeps): () => void {
  let armed = false;
  let timer: number | null = null;
  const offs: (() => void)[] = [];
  const on = (target: EventTarget, type: string, fn: (e: MouseEvent) => void, capture = false) => {
    const listener = fn as EventListener;
    target.addEventListener(type, listener, capture);
    offs.push(() => target.removeEventListener(type, listener, capture));
  };

  on(host, "mousedown", (e) => {
    deps.onFocus();
    if (e.button === LEFT) armed = true;
    if (e.button === MIDDLE && deps.hasPrimary) {
      // The web view would paste the selection into the widget's text field itself, also
      // while a program takes the mouse (an empty bracketed paste at least).
      e.preventDefault();
      if (!deps.mouseReporting()) deps.pastePrimary();
    }
  });
  // The web view's own middle-click paste acts on release too.
  on(host, "mouseup", (e) => {
    if (e.button === MIDDLE && deps.hasPrimary) e.preventDefault();
  });
  on(win, "mouseup", () => {
    if (!armed) return;
    armed = false;
    // After the widget has handled the release and finished its selection.
    timer = win.setTimeout(() => {
      timer = null;
      const text = deps.selection();
      if (!text) return;
      if (deps.hasPrimary) deps.writePrimary(text).catch(() => {});
      if (deps.copyOnSelect()) deps.writeClipboard(text).catch(() => {});
    }, 0);
  });
  on(host, "contextmenu", (e) => {
    if (deps.mouseReporting() && !e.shiftKey) {
      // The press already went to the program as a report; no menu over its screen either.
      e.preventDefault();
      return;
    }
    if (!deps.rightClickPaste()) return;
    e.preventDefault();
    deps.pasteFromClipboard();
  });
  // A paste the web view makes itself (its context menu's "Paste") takes the pane's path too.
  on(host, "paste", (e) => {
    const ev = e as unknown as ClipboardEvent;
    e.preventDefault();
    e.stopPropagation();
    const text = ev.clipboardData?.getData("text/plain") ?? "";
    if (text) deps.pasteText(text);
  }, true);

  return () => {
    for (const off of offs.splice(0)) off();
    if (timer !== null) win.clearTimeout(timer);
  };
}
