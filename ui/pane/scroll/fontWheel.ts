// Ctrl + wheel changes the font size: one step per 24 px of wheel travel, within 8..32.

/** Wheel travel per font-size step; three notches of 100 px make 12 steps. */
export const PX_PER_FONT_STEP = 24;
export const MIN_WHEEL_FONT_SIZE = 8;
export const MAX_WHEEL_FONT_SIZE = 32;

const LINE_PX = 16;
const FALLBACK_PAGE_PX = 400;

/** Wheel travel in CSS pixels from a wheel event's delta and mode (pixel, line, page). */
export function wheelTravelPx(deltaY: number, deltaMode: number, pageHeight: number): number {
  if (deltaMode === 1) return deltaY * LINE_PX;
  if (deltaMode === 2) return deltaY * (pageHeight || FALLBACK_PAGE_PX);
  return deltaY;
}

/** Keeps the travel that has not made a whole step yet, across wheel events. */
export class FontWheel {
  private accumulated = 0;

  /** The font-size change (in steps, negative = larger text) this much travel makes now. */
  steps(travelPx: number): number {
    this.accumulated += travelPx;
    const steps = Math.trunc(this.accumulated / PX_PER_FONT_STEP);
    this.accumulated -= steps * PX_PER_FONT_STEP;
    return steps;
  }
}

/** Turning the wheel toward the user (positive travel) makes the text smaller. */
export function wheelFontSize(current: number, steps: number): number {
  return Math.min(MAX_WHEEL_FONT_SIZE, Math.max(MIN_WHEEL_FONT_SIZE, current - steps));
}
