// Counts a pane's output on its way into the widget: what arrived, and what waits unparsed.
// Automation reads it to check that flow control bounds the page's queue.

export interface OutputFlow {
  /** Characters written into the widget since the pane started. */
  received: number;
  /** Characters written but not yet parsed by the widget. */
  unparsed: number;
  /** The most that was ever unparsed at once. */
  maxUnparsed: number;
}

export class OutputMeter {
  private readonly flow: OutputFlow = { received: 0, unparsed: 0, maxUnparsed: 0 };
  private waiters: { chars: number; resolve: () => void }[] = [];

  written(chars: number): void {
    this.flow.received += chars;
    this.flow.unparsed += chars;
    if (this.flow.unparsed > this.flow.maxUnparsed) this.flow.maxUnparsed = this.flow.unparsed;
  }

  parsed(chars: number): void {
    this.flow.unparsed -= chars;
    if (this.waiters.length === 0) return;
    const done = this.flow.received - this.flow.unparsed;
    const ready = this.waiters.filter((w) => w.chars <= done);
    this.waiters = this.waiters.filter((w) => w.chars > done);
    for (const w of ready) w.resolve();
  }

  /** Settles once the first `chars` characters ever written have been parsed. */
  whenParsed(chars: number): Promise<void> {
    if (chars <= this.flow.received - this.flow.unparsed) return Promise.resolve();
    return new Promise((resolve) => this.waiters.push({ chars, resolve }));
  }

  /** Characters written but not yet parsed. */
  get unparsed(): number {
    return this.flow.unparsed;
  }

  snapshot(): OutputFlow {
    return { ...this.flow };
  }
}
