// Session output into the widget: written at once, or held while a history replay decides.

export interface OutputPathDeps {
  isDisposed(): boolean;
  tabActive(): boolean;
  markNewOutput(): void;
  /** Writes into the widget; `parsed` runs once the widget has parsed the data. */
  write(data: string, parsed: () => void): void;
  /** One data event has been parsed by the widget (flow-control acknowledgement). */
  acknowledge(): void;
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
    if (this.holding) this.held.push(payload);
    else d.write(payload, d.acknowledge);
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
