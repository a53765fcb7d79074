// Acknowledges parsed output to the host so a flood cannot outrun the widget.
//
// The host stops reading a session while too many of its data events are
// unacknowledged. We count events once the widget has parsed them and send the
// count in batches, with at most one acknowledgement in flight.

/** The host reads the count as an unsigned 16-bit number. */
const MAX_EVENTS_PER_ACK = 65535;

export class AckBatcher {
  private parsed = 0;
  private inFlight = false;

  constructor(
    private readonly send: (events: number) => Promise<unknown>,
    private readonly isDisposed: () => boolean,
  ) {}

  /** One data event has been parsed by the widget. */
  readonly parsedOne = (): void => {
    this.parsed++;
    this.pump();
  };

  private pump(): void {
    if (this.inFlight || this.parsed === 0 || this.isDisposed()) return;
    const events = Math.min(this.parsed, MAX_EVENTS_PER_ACK);
    this.parsed -= events;
    this.inFlight = true;
    this.send(events)
      .catch(() => {}) // an unanswered ack only slows the session down; nothing to show
      .finally(() => {
        this.inFlight = false;
        this.pump();
      });
  }
}
