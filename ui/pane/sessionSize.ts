// Keeps a pane's session told of its widget's size, and counts the resizes for automation.

import type { IDisposable, Terminal } from "@xterm/xterm";
import { invoke } from "../host";
import { isWindows } from "../host/platform";
import { ResizeSync, type Size } from "./resizeSync";

/** How many widget resize times automation can read back. */
const KEPT_RESIZE_TIMES = 100;

export interface SessionSizeDeps {
  term(): Terminal | null;
  isDisposed(): boolean;
  sessionId(): string | null;
  isIdle(id: string): Promise<boolean>;
  alternateActive(): boolean;
  /** The widget's size changed: a full-screen program's saved screen no longer matches. */
  widgetResized(): void;
}

export class SessionSize {
  private readonly sync: ResizeSync;
  private sent = 0;
  private readonly resizeTimes: number[] = [];
  private resizeSub: IDisposable | null = null;

  constructor(private readonly d: SessionSizeDeps) {
    this.sync = new ResizeSync({
      isWindows,
      isDisposed: d.isDisposed,
      sessionId: d.sessionId,
      size: () => {
        const t = d.term()!;
        return { cols: t.cols, rows: t.rows };
      },
      isIdle: d.isIdle,
      normalActive: () => !d.alternateActive(),
      clearScreen: () => d.term()?.write("\x1B[H\x1B[2J"),
      resize: (id, cols, rows) => {
        this.sent++;
        return invoke("pty_resize", { id, cols, rows });
      },
      setTimer: (cb, ms) => window.setTimeout(cb, ms),
      clearTimer: (h) => window.clearTimeout(h),
      logError: console.error,
    });
  }

  listen(term: Terminal): void {
    this.resizeSub = term.onResize(() => {
      if (this.resizeTimes.push(performance.now()) > KEPT_RESIZE_TIMES) this.resizeTimes.shift();
      this.d.widgetResized();
      this.sync.onWidgetResize();
    });
  }

  /** The size the session was created with counts as sent. */
  markSent(size: Size): void {
    this.sync.markSent(size);
  }

  /** Sends the widget's size if there is a session and the size differs from the last one sent. */
  sendSize(): void {
    this.sync.sendSize();
  }

  get resizesSent(): number {
    return this.sent;
  }

  get widgetResizes(): number[] {
    return [...this.resizeTimes];
  }

  dispose(): void {
    this.sync.cancel();
    this.resizeSub?.dispose();
    this.resizeSub = null;
  }
}
