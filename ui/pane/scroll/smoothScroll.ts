// Pixel-smooth wheel scrolling: the terminal container follows the wheel with a
// composited transform while the widget scrolls by whole lines underneath.

/** Easing per animation frame toward the target offset. */
const EASING = 0.22;
/** Closer than this the offset snaps to its target. */
const SNAP_PX = 0.5;
/** How far the content may follow the wheel past either end of the buffer. */
const OVERSCROLL_PX = 200;
/** Past an end, the content springs back this long after the last wheel event. */
const SPRING_BACK_MS = 90;
/** Wheel units. */
const LINE_PX = 16;
const PAGE_FALLBACK_PX = 400;
const ALT_MULTIPLIER = 3;

export const DOM_DELTA_PIXEL = 0;
export const DOM_DELTA_LINE = 1;

/** The wheel's vertical delta in CSS pixels; positive scrolls toward the end of the buffer. */
export function wheelDeltaPx(deltaY: number, deltaMode: number, altKey: boolean, pageHeight: number): number {
  let d = deltaY;
  if (deltaMode === DOM_DELTA_LINE) d *= LINE_PX;
  else if (deltaMode !== DOM_DELTA_PIXEL) d *= pageHeight > 0 ? pageHeight : PAGE_FALLBACK_PX;
  return altKey ? d * ALT_MULTIPLIER : d;
}

/** The widget's rendered cell height, or font size times line height, at least 1 px. */
export function cellHeightPx(rendered: number | undefined, fontSize: number | undefined, lineHeight: number | undefined): number {
  if (typeof rendered === "number" && rendered > 0) return rendered;
  return Math.max(1, (fontSize || 13) * (lineHeight || 1));
}

export interface SmoothScrollDeps {
  isMac: boolean;
  now(): number;
  cellHeight(): number;
  /** Scrolls the widget by whole lines; answers how many lines the viewport really moved. */
  scrollLines(lines: number): number;
  /** Whether the viewport can move further toward the end (1) or the start (-1) of the buffer. */
  canScroll(direction: 1 | -1): boolean;
  /** Moves the terminal container up by `px` CSS pixels. */
  setOffset(px: number): void;
  requestFrame(cb: () => void): number;
  cancelFrame(handle: number): void;
}

/**
 * Whole lines in `px`, toward zero. An offset that is a whole number of cells up to
 * rounding error counts as exactly that many lines, so a settled offset always scrolls.
 */
function wholeLines(px: number, cell: number): number {
  const q = px / cell;
  const r = Math.round(q);
  return Math.abs(q - r) < 1e-6 ? r : Math.trunc(q);
}

// Moving the container only shifts the rows the widget has drawn; no further row comes
// into view. An offset left at rest would hide part of a row at one edge and leave a gap
// at the other, so once the wheel has gone quiet the rest is rounded to whole lines,
// those are scrolled, and the offset returns to 0. A rest that points past an end of
// the buffer is overscroll and springs back.
export class SmoothScroller {
  private target = 0;
  private shown = 0;
  private blockedDown = false;
  private blockedUp = false;
  private frame: number | null = null;
  private lastWheel = 0;

  constructor(private readonly deps: SmoothScrollDeps) {}

  get isOffset(): boolean {
    return this.target !== 0 || this.shown !== 0;
  }

  /** A wheel delta (CSS px) taken by the pane. */
  wheel(delta: number): void {
    const d = this.deps;
    this.lastWheel = d.now();
    this.blockedDown = false;
    this.blockedUp = false;
    if (d.isMac) {
      const c = d.cellHeight();
      let u = this.target + delta;
      const lines = Math.trunc(u / c);
      if (lines !== 0) {
        const moved = d.scrollLines(lines);
        u -= moved * c;
        if (moved !== lines) {
          if (lines > 0) this.blockedDown = true;
          else this.blockedUp = true;
        }
      }
      if (this.blockedDown && u > OVERSCROLL_PX) u = OVERSCROLL_PX;
      if (this.blockedUp && u < -OVERSCROLL_PX) u = -OVERSCROLL_PX;
      this.target = u;
    } else {
      this.target += delta;
    }
    this.schedule();
  }

  reset(): void {
    if (this.frame !== null) this.deps.cancelFrame(this.frame);
    this.frame = null;
    this.target = 0;
    this.shown = 0;
    this.blockedDown = false;
    this.blockedUp = false;
    this.deps.setOffset(0);
  }

  /** Stops animating without touching the element (teardown). */
  cancel(): void {
    if (this.frame !== null) this.deps.cancelFrame(this.frame);
    this.frame = null;
  }

  private schedule(): void {
    if (this.frame === null) this.frame = this.deps.requestFrame(() => this.step());
  }

  private step(): void {
    const d = this.deps;
    this.frame = null;
    const c = d.cellHeight();
    // A rest toward an end the viewport already reached can never become a line.
    if (this.target > 0 && !d.canScroll(1)) {
      this.blockedDown = true;
      this.target = Math.min(this.target, OVERSCROLL_PX);
    }
    if (this.target < 0 && !d.canScroll(-1)) {
      this.blockedUp = true;
      this.target = Math.max(this.target, -OVERSCROLL_PX);
    }
    if (this.target !== 0 && d.now() - this.lastWheel > SPRING_BACK_MS) this.settle(c);

    const diff = this.target - this.shown;
    if (Math.abs(diff) < SNAP_PX) this.shown = this.target;
    else this.shown += diff * EASING;
    let display = this.shown;
    if (!d.isMac) {
      const lines = wholeLines(this.shown, c);
      const stopped = (lines > 0 && this.blockedDown) || (lines < 0 && this.blockedUp);
      if (lines !== 0 && !stopped) {
        const moved = d.scrollLines(lines);
        if (moved !== 0) {
          // The widget draws its new lines on the next frame; this frame still shows the old ones.
          this.shown -= moved * c;
          this.target -= moved * c;
        }
        if (moved !== lines) {
          if (lines > 0) {
            this.blockedDown = true;
            this.target = Math.min(this.target, OVERSCROLL_PX);
            this.shown = Math.min(this.shown, OVERSCROLL_PX);
            display = Math.min(display, OVERSCROLL_PX);
          } else {
            this.blockedUp = true;
            this.target = Math.max(this.target, -OVERSCROLL_PX);
            this.shown = Math.max(this.shown, -OVERSCROLL_PX);
            display = Math.max(display, -OVERSCROLL_PX);
          }
        }
      }
    }
    const px = Math.round(display) + 0; // + 0: never a negative zero
    d.setOffset(px);
    // A frame that scrolled lines still shows the old offset: one more frame puts it right.
    if (this.isOffset || px !== 0) this.schedule();
  }

  /** The wheel has gone quiet: an overscroll springs back, any other rest becomes whole lines. */
  private settle(c: number): void {
    if (this.blockedDown || this.blockedUp) {
      this.target = 0;
      return;
    }
    const lines = Math.round(this.target / c);
    if (!this.deps.isMac) {
      // Frames scroll the lines as the offset reaches them.
      this.target = lines * c;
      return;
    }
    if (lines !== 0) {
      const moved = this.deps.scrollLines(lines);
      // The content stays where it was on screen: the offset takes up what the viewport moved.
      this.shown -= moved * c;
    }
    this.target = 0;
  }
}
