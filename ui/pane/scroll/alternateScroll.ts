// The wheel over a full-screen program that does not take the mouse (less, man): arrow keys, as many
// lines per notch as the same wheel scrolls the normal screen's history.

/** Turns wheel travel into whole lines, keeping the fraction for the next notch in the same direction. */
export class AlternateScroll {
  private rest = 0;

  /** Lines for a wheel travel of `px` CSS pixels over rows `cellHeight` high; negative is up. */
  lines(px: number, cellHeight: number): number {
    if (px === 0 || !(cellHeight > 0)) return 0;
    // Turning back starts afresh: a leftover from the other way would eat the first notch.
    if (Math.sign(px) !== Math.sign(this.rest)) this.rest = 0;
    this.rest += px / cellHeight;
    const whole = Math.trunc(this.rest) + 0; // never -0
    this.rest -= whole;
    return whole;
  }

  reset(): void {
    this.rest = 0;
  }
}

/** The cursor keys a program reads for `lines` lines (up when negative), in its cursor-key mode. */
export function arrowKeys(lines: number, applicationCursor: boolean): string {
  const key = (applicationCursor ? "\x1BO" : "\x1B[") + (lines < 0 ? "A" : "B");
  return key.repeat(Math.abs(lines));
}
