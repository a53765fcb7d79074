// Tells the host the widget's size: settled for a moment, and only when it really changed.

import { RESIZE_DEBOUNCE_MS } from "./constants";

export interface Size {
  cols: number;
  rows: number;
}

export interface ResizeSyncDeps {
  isWindows: boolean;
  isDisposed(): boolean;
  sessionId(): string | null;
  size(): Size;
  isIdle(id: string): Promise<boolean>;
  normalActive(): boolean;
  /** Clears the widget's screen (cursor home, erase). */
  clearScreen(): void;
  resize(id: string, cols: number, rows: number): Promise<unknown>;
  setTimer(cb: () => void, ms: number): number;
  clearTimer(handle: number): void;
  logError(message: string, error: unknown): void;
}

export class ResizeSync {
  private lastSent: Size | null = null;
  private timer: number | null = null;

  constructor(private readonly deps: ResizeSyncDeps) {}

  /** The size the session was created with counts as sent. */
  markSent(size: Size): void {
    this.lastSent = { ...size };
  }

  /** The widget's column or row count changed: restart the settle timer. */
  onWidgetResize(): void {
    this.cancel();
    this.timer = this.deps.setTimer(() => {
      this.timer = null;
      this.settled();
    }, RESIZE_DEBOUNCE_MS);
  }

  cancel(): void {
    if (this.timer !== null) this.deps.clearTimer(this.timer);
    this.timer = null;
  }

  /** Sends the current size if there is a session and it differs from the last one sent. */
  sendSize(): void {
    const d = this.deps;
    const id = d.sessionId();
    if (id === null) return;
    const { cols, rows } = d.size();
    if (this.lastSent && this.lastSent.cols === cols && this.lastSent.rows === rows) return;
    this.lastSent = { cols, rows };
    d.resize(id, cols, rows).catch((e) => d.logError("[Torvo] pty_resize failed:", e));
  }

  private settled(): void {
    const d = this.deps;
    if (d.isDisposed()) return;
    const id = d.sessionId();
    if (!d.isWindows || id === null) {
      this.sendSize();
      return;
    }
    // The Windows console redraws the whole screen after a resize; an idle shell's
    // old screen would otherwise stay as garbage above the redraw.
    d.isIdle(id)
      .then(
        (idle) => {
          if (idle && !d.isDisposed() && d.normalActive()) d.clearScreen();
        },
        () => {},
      )
      .finally(() => {
        if (!d.isDisposed()) this.sendSize();
      });
  }
}
