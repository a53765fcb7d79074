// Collects what scrolls off a full-screen program's screen so it can join the scrollback.
//
// The alternate screen has no scrollback of its own: lines a program scrolls off
// its top are gone when it exits. Comparing successive snapshots tells how far
// the screen moved; the lines that left are kept and replayed into the normal
// buffer once the program has left the alternate screen.

/** Rows of the alternate screen, trailing blanks trimmed; "" for a row the buffer lacks. */
export function takeSnapshot(rows: number, rowText: (row: number) => string | undefined): string[] {
  const out: string[] = [];
  for (let i = 0; i < rows; i++) out.push(rowText(i) ?? "");
  return out;
}

/**
 * How many lines the screen moved up between snapshots `prev` and `cur`: the smallest k
 * for which cur starts with prev's rows from k on. 0 when sizes differ or nothing moved.
 *
 * Blank rows at the bottom of `prev` take no part: a program printing lines leaves
 * its cursor on an empty last row, and that row does not move up with the text.
 */
export function detectScroll(prev: readonly string[], cur: readonly string[]): number {
  const n = prev.length;
  if (n === 0 || cur.length !== n) return 0;
  // An unchanged screen did not move, even when its rows repeat (a blank screen
  // would otherwise "scroll" by one line and add a blank line on every write).
  if (prev.every((line, i) => line === cur[i])) return 0;
  let m = n;
  while (m > 0 && prev[m - 1].trim() === "") m--;
  for (let k = 1; k < m; k++) {
    if (prev[m - 1] !== cur[m - 1 - k]) continue;
    let match = true;
    for (let i = 0; i < m - k; i++) {
      if (prev[k + i] !== cur[i]) {
        match = false;
        break;
      }
    }
    if (match) return k;
  }
  return 0;
}

/** Where a chunk of output leaves the alternate screen (modes 1049, 1047 or 47 reset), if it does. */
export function findAltScreenLeave(chunk: string): { start: number; end: number } | null {
  const m = /\x1B\[\?(?:1049|1047|47)l/.exec(chunk);
  return m ? { start: m.index, end: m.index + m[0].length } : null;
}

/** The snapshot without its trailing empty or blank rows. */
export function withoutTrailingBlank(lines: readonly string[]): string[] {
  let end = lines.length;
  while (end > 0 && lines[end - 1].trim() === "") end--;
  return lines.slice(0, end);
}

export interface AltScreenHistoryDeps {
  enabled(): boolean;
  alternateActive(): boolean;
  snapshot(): string[];
  /** Most lines kept while a program runs. */
  limit(): number;
  requestFrame(cb: () => void): number;
  cancelFrame(handle: number): void;
  /** Writes the collected lines into the normal buffer (see HistoryReplay); false if it could not. */
  replay(lines: string[]): boolean;
}

export class AltScreenHistory {
  private capturing = false;
  private captured: string[] = [];
  private previous: string[] | null = null;
  private frame: number | null = null;

  constructor(private readonly deps: AltScreenHistoryDeps) {}

  /** After every write the widget has parsed. The alternate screen is compared once per frame. */
  onWriteParsed(): void {
    if (!this.deps.enabled()) return;
    if (!this.deps.alternateActive()) {
      this.cancel();
      this.step();
    } else if (this.frame === null) {
      this.frame = this.deps.requestFrame(() => {
        this.frame = null;
        this.step();
      });
    }
  }

  /** True while a full-screen program's history is being collected. */
  get watching(): boolean {
    return this.capturing && this.deps.enabled();
  }

  /** Compares the screen now instead of on the next frame: the program is about to leave it. */
  captureNow(): void {
    this.cancel();
    this.step();
  }

  /** A resize reflows the screen, so the old snapshot no longer compares. */
  dropSnapshot(): void {
    this.previous = null;
  }

  cancel(): void {
    if (this.frame !== null) this.deps.cancelFrame(this.frame);
    this.frame = null;
  }

  /** One capture step; true when it handed collected lines to the replay. */
  step(): boolean {
    const d = this.deps;
    if (!d.enabled()) return false;
    if (!d.alternateActive()) {
      if (!this.capturing) return false;
      const lines = this.captured;
      const last = this.previous;
      this.captured = [];
      this.previous = null;
      this.capturing = false;
      if (lines.length === 0) return false;
      if (last) lines.push(...withoutTrailingBlank(last));
      return d.replay(lines);
    }
    if (!this.capturing) {
      this.capturing = true;
      this.previous = d.snapshot();
      return false;
    }
    if (!this.previous) {
      this.previous = d.snapshot();
      return false;
    }
    const current = d.snapshot();
    const k = detectScroll(this.previous, current);
    if (k > 0) {
      this.captured.push(...this.previous.slice(0, k));
      const excess = this.captured.length - d.limit();
      if (excess > 0) this.captured.splice(0, excess);
    }
    this.previous = current;
    return false;
  }
}
