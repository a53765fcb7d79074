// Keeps mouse and focus reports away from a shell that never asked for them.
//
// A program that turned mouse or focus reporting on and died without turning it
// off leaves the widget sending reports that the shell would echo as garbage.
// Before letting reports through, the filter asks whether a program still runs.

import { LEAVE_ALT_SCREEN, MOUSE_MODES_OFF, MOUSE_REPORT_HOLDOFF_MS } from "../constants";

/** A whole chunk that is one SGR, X10 or urxvt mouse report, or a focus in/out report. */
export const MOUSE_REPORT_PATTERN = /^\x1B\[(?:<\d+;\d+;\d+[Mm]|M[\s\S]{3}|\d+;\d+;\d+[Mm]|[IO])$/;

export function isMouseReport(chunk: string): boolean {
  return MOUSE_REPORT_PATTERN.test(chunk);
}

export interface MouseReportFilterDeps {
  now(): number;
  hasSession(): boolean;
  isDisposed(): boolean;
  /** Resolves true when no program but the shell runs in the session. */
  isIdle(): Promise<boolean>;
  alternateActive(): boolean;
  /** Writes into the widget (never to the session). */
  writeToWidget(data: string): void;
  /** Appends to the pane's pending input and flushes it. */
  forward(data: string): void;
}

export class MouseReportFilter {
  private deadline = 0;
  private checking = false;
  private queue: string[] = [];

  constructor(private readonly deps: MouseReportFilterDeps) {}

  /** Offers one chunk of widget input; true when the filter took it (queued or dropped). */
  offer(chunk: string): boolean {
    const d = this.deps;
    if (!isMouseReport(chunk) || !d.hasSession()) return false;
    if (this.checking) {
      this.queue.push(chunk);
      return true;
    }
    if (d.now() < this.deadline) return false;
    this.queue.push(chunk);
    this.checking = true;
    d.isIdle()
      .then(
        (idle) => {
          if (d.isDisposed()) return;
          this.deadline = d.now() + MOUSE_REPORT_HOLDOFF_MS;
          if (idle) {
            this.queue = [];
            d.writeToWidget(MOUSE_MODES_OFF + (d.alternateActive() ? LEAVE_ALT_SCREEN : ""));
          }
        },
        () => {
          // Without an answer the reports are sent: a running program may need them.
        },
      )
      .finally(() => {
        this.checking = false;
        if (d.isDisposed() || this.queue.length === 0) return;
        const held = this.queue.join("");
        this.queue = [];
        d.forward(held);
      });
    return true;
  }
}
