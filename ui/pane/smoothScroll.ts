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
  /** Moves the terminal container up by `px` CSS pixels. */
  setOffset(px: number): void;
  requestFrame(cb: () => void): number;
  cancelFrame(handle: number): void;
}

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
    const blocked = this.blockedDown || this.blockedUp;
    if (this.target !== 0 && blocked && d.now() - this.lastWheel > SPRING_BACK_MS) this.target = 0;
    const diff = this.target - this.shown;
    if (Math.abs(diff) < SNAP_PX) {
      this.shown = this.target;
      d.setOffset(this.shown);
      if (this.target !== 0 && (this.blockedDown || this.blockedUp)) this.schedule();
      return;
    }
    this.shown += diff * EASING;
    let display = this.shown;
    if (!d.isMac) {
      const c = d.cellHeight();
      const lines = Math.trunc(this.shown / c);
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
    d.setOffset(Math.round(display));
    this.schedule();
  }
}
