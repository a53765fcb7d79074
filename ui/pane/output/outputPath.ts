// Session output into the widget: written at once, or held while a history replay decides.

import { findAltScreenLeave } from "../history/altScreenHistory";

export interface OutputPathDeps {
  isDisposed(): boolean;
  tabActive(): boolean;
  markNewOutput(): void;
  /** Writes into the widget; `parsed` runs once the widget has parsed the data (possibly at once). */
  write(data: string, parsed: () => void): void;
  /** One data event has been parsed by the widget (flow-control acknowledgement). */
  acknowledge(): void;
  /** A full-screen program's history is being collected. */
  collectingHistory(): boolean;
  /** Takes the program's last screen, just before it leaves the alternate screen. */
  finalSnapshot(): void;
  /** Runs the capture once the alternate screen is left; true when a replay now owns the held output. */
  leftAlternateScreen(): boolean;
}

export class OutputPath {
  private holding = false;
  private held: string[] = [];

  constructor(private readonly deps: OutputPathDeps) {}

  /** One "pty:data:" event. The pane does not batch output: the host already coalesced it. */
  receive(payload: string): void {
    const d = this.deps;
    if (d.isDisposed()) return;
    if (!d.tabActive()) d.markNewOutput();
    if (this.holding) {
      this.held.push(payload);
      return;
    }
    const leave = d.collectingHistory() ? findAltScreenLeave(payload) : null;
    if (!leave) {
      d.write(payload, d.acknowledge);
      return;
    }
    // The program's exit often shares a chunk with its last screen update and the
    // shell's next prompt. Split it so the last screen is seen before it vanishes,
    // and the prompt waits until the history has been written above it.
    const after = payload.slice(leave.end);
    d.write(payload.slice(0, leave.start), d.finalSnapshot);
    this.hold();
    if (after !== "") this.held.push(after); // acknowledged when it is written
    d.write(payload.slice(leave.start, leave.end), () => {
      if (after === "") d.acknowledge();
      if (!d.leftAlternateScreen()) this.release();
    });
  }

  get isHolding(): boolean {
    return this.holding;
  }

  hold(): void {
    if (this.holding) return;
    this.holding = true;
    this.held = [];
  }

  /** Writes everything held, in order; each chunk is acknowledged once parsed. */
  release(): void {
    const chunks = this.held;
    this.holding = false;
    this.held = [];
    for (const c of chunks) this.deps.write(c, this.deps.acknowledge);
  }
}
