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

  written(chars: number): void {
    this.flow.received += chars;
    this.flow.unparsed += chars;
    if (this.flow.unparsed > this.flow.maxUnparsed) this.flow.maxUnparsed = this.flow.unparsed;
  }

  parsed(chars: number): void {
    this.flow.unparsed -= chars;
  }

  /** Characters written but not yet parsed. */
  get unparsed(): number {
    return this.flow.unparsed;
  }

  snapshot(): OutputFlow {
    return { ...this.flow };
  }
}
