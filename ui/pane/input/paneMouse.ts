// Mouse around a pane's terminal: focus on press, copy on select, right-click and middle-click paste.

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
}

const LEFT = 0;
const MIDDLE = 1;

/** Installs the listeners; returns their removal. */
export function installPaneMouse(host: HTMLElement, win: Window, deps: PaneMouseDeps): () => void {
  let armed = false;
  let timer: number | null = null;
  const offs: (() => void)[] = [];
  const on = (target: EventTarget, type: string, fn: (e: MouseEvent) => void) => {
    const listener = fn as EventListener;
    target.addEventListener(type, listener);
    offs.push(() => target.removeEventListener(type, listener));
  };

  on(host, "mousedown", (e) => {
    deps.onFocus();
    if (e.button === LEFT) armed = true;
    if (e.button === MIDDLE && deps.hasPrimary && !deps.mouseReporting()) {
      // The web view would paste the selection into the widget's text field itself.
      e.preventDefault();
      deps.pastePrimary();
    }
  });
  // The web view's own middle-click paste acts on release too.
  on(host, "mouseup", (e) => {
    if (e.button === MIDDLE && deps.hasPrimary && !deps.mouseReporting()) e.preventDefault();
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
    if (!deps.rightClickPaste()) return;
    e.preventDefault();
    deps.pasteFromClipboard();
  });

  return () => {
    for (const off of offs.splice(0)) off();
    if (timer !== null) win.clearTimeout(timer);
  };
}
