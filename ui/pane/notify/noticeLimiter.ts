// At most one desktop notification per pane in a while: a program printing them in a loop must not bury the desktop.

/** Long enough that a loop shows one notice every few seconds, short enough that two commands in a row both get theirs. */
export const NOTICE_INTERVAL_MS = 5000;

export class NoticeLimiter {
  private last = -Infinity;

  constructor(private readonly intervalMs = NOTICE_INTERVAL_MS) {}

  /** True (and counted) when a notice may go out at `now`; one refused does not restart the wait. */
  allow(now: number): boolean {
    if (now - this.last < this.intervalMs) return false;
    this.last = now;
    return true;
  }
}
