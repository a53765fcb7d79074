// Progress a program reports with OSC 9;4 (ESC ] 9 ; 4 ; STATE ; VALUE ST): the report's parser and
// one pane's current progress, which a prompt or a silence of 15 s ends.

export type ProgressState = "value" | "error" | "indeterminate" | "paused";

export interface Progress {
  state: ProgressState;
  /** Percent, 0–100; an indeterminate bar ignores it. */
  value: number;
}

/** 0 ends the progress; the others set its state. */
const STATES: readonly (ProgressState | null)[] = [null, "value", "error", "indeterminate", "paused"];

export interface ProgressReport {
  state: ProgressState | null;
  /** Absent when the report gave none. */
  value?: number;
}

/** A program that stops reporting (killed, or one that never sends the end) leaves no bar behind. */
export const PROGRESS_STALE_MS = 15_000;

/**
 * An OSC 9 payload read as a progress report: null when it is not one ("9;TEXT" is a desktop
 * notification, for another handler), "ignored" for a progress report this system does not know.
 */
export function parseProgress(payload: string): ProgressReport | "ignored" | null {
  const parts = payload.split(";");
  if (parts[0] !== "4") return null;
  const stateText = parts[1] ?? "";
  if (!/^\d{0,3}$/.test(stateText)) return "ignored";
  const state = stateText === "" ? 0 : Number(stateText);
  if (state >= STATES.length) return "ignored";
  const valueText = parts[2] ?? "";
  if (valueText === "") return { state: STATES[state] };
  if (!/^\d{1,10}$/.test(valueText)) return "ignored";
  return { state: STATES[state], value: Math.min(100, Number(valueText)) };
}

/** The progress after a report: error and paused keep the value they had when given none. */
export function nextProgress(prev: Progress | null, report: ProgressReport): Progress | null {
  if (report.state === null) return null;
  const kept = report.state === "error" || report.state === "paused" ? (prev?.value ?? 0) : 0;
  return { state: report.state, value: report.value ?? kept };
}

/** How much of the bar is drawn: error and paused without a value fill it, so their colour shows. */
export function barPercent(progress: Progress): number {
  if (progress.state === "indeterminate") return 100;
  if ((progress.state === "error" || progress.state === "paused") && progress.value === 0) return 100;
  return progress.value;
}

/** One pane's progress: reports in, changes out (each real change once). */
export class ProgressTracker {
  private current: Progress | null = null;
  private timer: ReturnType<typeof setTimeout> | null = null;

  constructor(private readonly changed: (progress: Progress | null) => void) {}

  get progress(): Progress | null {
    return this.current;
  }

  /** An OSC 9 payload; true when it was a progress report (handled here), false for anything else. */
  report(payload: string): boolean {
    const report = parseProgress(payload);
    if (report === null) return false;
    if (report === "ignored") return true;
    this.set(nextProgress(this.current, report));
    return true;
  }

  /** The shell shows its prompt again: the command that reported progress is over. */
  promptShown(): void {
    this.set(null);
  }

  dispose(): void {
    this.stopTimer();
    this.current = null;
  }

  private set(next: Progress | null): void {
    this.stopTimer();
    if (next) this.timer = setTimeout(() => this.set(null), PROGRESS_STALE_MS);
    const prev = this.current;
    if (prev === next || (prev && next && prev.state === next.state && prev.value === next.value)) return;
    this.current = next;
    this.changed(next);
  }

  private stopTimer(): void {
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
  }
}
