// The widget's scrollbar follows the buffer once per animation frame instead of after every
// scrolled line. The widget (xterm 6) re-measures its scrollable element synchronously on each
// line a flood scrolls: scroll states, events and scrollbar updates by the hundred thousand, each
// one garbage the page's collector must catch up with. Anything that reads the scroll position
// (the wheel, the scrollbar, scrolling by lines or to a line) first brings it up to date. A widget
// whose internals have another shape is left alone.

import type { IDisposable, Terminal } from "@xterm/xterm";

interface Viewport {
  _sync(ydisp?: number): void;
  scrollLines(disp: number): void;
  scrollToLine(line: number, disableSmoothScroll?: boolean): void;
}

interface Frames {
  addRefreshCallback(callback: FrameRequestCallback): number;
}

function partsOf(term: Terminal): { viewport: Viewport; frames: Frames; element: HTMLElement } | null {
  try {
    const core = (term as unknown as { _core?: { _viewport?: Partial<Viewport>; _renderService?: Partial<Frames> } })._core;
    const viewport = core?._viewport;
    const frames = core?._renderService;
    const element = term.element;
    const fine =
      !!viewport &&
      typeof viewport._sync === "function" &&
      viewport._sync.length === 0 && // one optional argument: the line to show
      typeof viewport.scrollLines === "function" &&
      typeof viewport.scrollToLine === "function" &&
      typeof frames?.addRefreshCallback === "function" &&
      !!element;
    return fine ? { viewport: viewport as Viewport, frames: frames as Frames, element } : null;
  } catch {
    return null;
  }
}

export interface ViewportSync extends IDisposable {
  /** The pane is about to draw a frame: a sync held back meanwhile goes with it. */
  frameDrawn(): void;
}

/**
 * Defers the widget's per-line scrollbar sync to the next animation frame, or, while `held` says
 * the pane's frames are rationed (a flood, a hidden pane), to the next frame the pane draws: the
 * scrollbar then moves with the rows instead of making the page lay out and paint every display
 * frame. Null when the widget does not have the parts this needs (it then syncs as it always did).
 */
export function syncViewportPerFrame(term: Terminal, held: () => boolean = () => false): ViewportSync | null {
  const parts = partsOf(term);
  if (!parts) return null;
  const { viewport, frames, element } = parts;
  if (Object.prototype.hasOwnProperty.call(viewport, "_sync")) return null; // patched already
  const sync = viewport._sync;
  const scrollLines = viewport.scrollLines;
  const scrollToLine = viewport.scrollToLine;
  let pending = false;
  let requested = false;
  let disposed = false;
  const flush = (): void => {
    requested = false;
    if (!pending) return;
    pending = false;
    sync.call(viewport);
  };
  const request = (): void => {
    if (requested) return;
    requested = true;
    frames.addRefreshCallback(flush);
  };
  // The widget's scroll listener calls without an argument; its own frame callback passes the
  // line it wants shown and goes through as before.
  viewport._sync = function (this: Viewport, ...args: [number?]) {
    if (args.length > 0 || disposed) return sync.apply(viewport, args);
    pending = true;
    if (!held()) request();
  };
  viewport.scrollLines = (disp) => {
    flush();
    scrollLines.call(viewport, disp);
  };
  viewport.scrollToLine = (line, disableSmoothScroll) => {
    flush();
    scrollToLine.call(viewport, line, disableSmoothScroll);
  };
  // Wheel and scrollbar work from the scrollable element's own position: bring it up to date
  // before the element sees the event.
  const options = { capture: true, passive: true };
  for (const type of ["wheel", "pointerdown", "mousedown"]) element.addEventListener(type, flush, options);
  return {
    frameDrawn() {
      if (pending && !disposed) request();
    },
    dispose() {
      if (disposed) return;
      disposed = true;
      flush();
      for (const type of ["wheel", "pointerdown", "mousedown"]) element.removeEventListener(type, flush, options);
      // The originals live on the widget's prototype: uncover them.
      for (const key of ["_sync", "scrollLines", "scrollToLine"] as const) delete (viewport as Partial<Viewport>)[key];
    },
  };
}
