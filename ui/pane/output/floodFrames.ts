// While a pane is flooded with output, its widget draws a few frames a second instead of one
// per display frame, and a pane nobody can see draws nothing. Drawing a screenful costs the page
// far more than parsing one, so at full frame rate a flood spends most of its time drawing
// screens nobody can read. Interactive output never builds a backlog and keeps every frame.

import type { Terminal } from "@xterm/xterm";
import { FLOOD_BACKLOG_CHARS, FLOOD_DEEP_BACKLOG_CHARS, FLOOD_FRAME_MS, FLOOD_SLOWEST_FRAME_MS, IDLE_DRAW_GAP_MS } from "../constants";
import { widgetDrawingOf } from "./widgetDrawing";

/** How long a flooded pane waits between frames: longer as its backlog grows. */
export function frameIntervalFor(backlog: number): number {
  const depth = (backlog - FLOOD_BACKLOG_CHARS) / (FLOOD_DEEP_BACKLOG_CHARS - FLOOD_BACKLOG_CHARS);
  const t = Math.min(1, Math.max(0, depth));
  return Math.round(FLOOD_FRAME_MS + t * (FLOOD_SLOWEST_FRAME_MS - FLOOD_FRAME_MS));
}

export interface FrameLimitDeps {
  /** Characters of output waiting to be parsed. */
  backlog(): number;
  now(): number;
  setTimer(fn: () => void, ms: number): unknown;
  clearTimer(handle: unknown): void;
}

/**
 * Holds redraws so that a flooded pane draws at most one frame per `frameIntervalFor(backlog)`;
 * rows asked for in between are merged into it. A flood starts when the backlog passes
 * FLOOD_BACKLOG_CHARS and ends when nothing is left to parse: its last screen is drawn then, at
 * once. A hidden pane holds every redraw until it is shown.
 */
export class FrameLimiter {
  private lastDraw = -Infinity;
  private flooded = false;
  private shown = true;
  private timer: unknown = null;
  private timerDue = 0;
  private held: { start: number; end: number; count: number } | null = null;
  /** Frames let through so far. */
  passed = 0;

  /**
   * `draw` hands rows to the widget; `now` says they may be drawn at once rather than at the next
   * animation frame (the pane is not flooded and drew nothing for IDLE_DRAW_GAP_MS).
   */
  constructor(
    private readonly draw: (start: number, end: number, count: number, now: boolean) => void,
    private readonly deps: FrameLimitDeps,
  ) {}

  /** Whether a redraw asked for now would wait. */
  get holding(): boolean {
    return !this.shown || this.checkFlood();
  }

  refresh(start: number | undefined, end: number | undefined, count: number): void {
    const s = start ?? 0;
    const e = end ?? count - 1;
    const h = this.held;
    this.held = h ? { start: Math.min(h.start, s), end: Math.max(h.end, e), count } : { start: s, end: e, count };
    this.schedule();
  }

  /** Output was parsed: a flood that has ended draws its last screen now. */
  parsed(): void {
    if (this.held) this.schedule();
    else this.checkFlood();
  }

  /** A hidden pane draws nothing; shown again, it draws all its rows at once. */
  setShown(shown: boolean): void {
    if (shown === this.shown) return;
    this.shown = shown;
    if (!shown) {
      this.cancelTimer();
      return;
    }
    if (this.held) this.held = { start: 0, end: this.held.count - 1, count: this.held.count };
    // With the next frame: the pane is only now being laid out where it shows.
    this.flush(false);
  }

  /** Draws what is held now; `mayDrawAtOnce` false leaves even an idle pane's rows to the next frame. */
  flush(mayDrawAtOnce = true): void {
    this.cancelTimer();
    const h = this.held;
    if (!h) return;
    this.held = null;
    // Rows may have gone since they were asked for (the widget shrank meanwhile).
    const last = h.count - 1;
    const now = this.deps.now();
    const atOnce = mayDrawAtOnce && !this.flooded && now - this.lastDraw >= IDLE_DRAW_GAP_MS;
    this.lastDraw = now;
    this.passed++;
    this.draw(Math.min(h.start, last), Math.min(h.end, last), h.count, atOnce);
  }

  private checkFlood(): boolean {
    const backlog = this.deps.backlog();
    if (backlog > FLOOD_BACKLOG_CHARS) this.flooded = true;
    else if (backlog <= 0) this.flooded = false;
    return this.flooded;
  }

  private schedule(): void {
    if (!this.shown) return;
    if (!this.checkFlood()) {
      this.flush();
      return;
    }
    const now = this.deps.now();
    const due = this.lastDraw + frameIntervalFor(this.deps.backlog());
    if (due <= now) {
      this.flush();
      return;
    }
    if (this.timer !== null) {
      if (this.timerDue <= due) return;
      this.cancelTimer();
    }
    this.timerDue = due;
    this.timer = this.deps.setTimer(() => {
      this.timer = null;
      this.flush();
    }, due - now);
  }

  private cancelTimer(): void {
    if (this.timer === null) return;
    this.deps.clearTimer(this.timer);
    this.timer = null;
  }
}

/** What the pane holds of its widget's drawing. */
export interface FloodFrames {
  /** Output was parsed: a flood that has ended draws its last screen now. */
  parsed(): void;
  /** The pane became visible or hidden. */
  setShown(shown: boolean): void;
  /** Whether frames wait now (a flood, a hidden pane). */
  readonly holding: boolean;
  /** Frames the widget has drawn so far, by any path. */
  readonly frames: number;
  /** Frames the limiter has let through so far: any drawn beyond these went around it. */
  readonly framesPassed: number;
  dispose(): void;
}

/**
 * Puts every redraw of the widget, whatever asked for it, through one limiter. A widget whose
 * internals have another shape keeps drawing as it always did.
 */
export function limitFrames(term: Terminal, backlog: () => number, onFrame: () => void = () => {}): FloodFrames {
  const drawing = widgetDrawingOf(term);
  if (!drawing) return { parsed() {}, setShown() {}, holding: false, frames: 0, framesPassed: 0, dispose() {} };
  const limiter = new FrameLimiter(
    (s, e, c, atOnce) => {
      onFrame();
      if (atOnce) drawing.drawNow(s, e);
      else drawing.schedule(s, e, c);
    },
    {
      backlog,
      now: () => performance.now(),
      setTimer: (fn, ms) => setTimeout(fn, ms),
      clearTimer: (h) => clearTimeout(h as ReturnType<typeof setTimeout>),
    },
  );
  drawing.install(limiter);
  return {
    parsed: () => limiter.parsed(),
    setShown: (shown) => limiter.setShown(shown),
    get holding() {
      return limiter.holding;
    },
    get frames() {
      return drawing.frames;
    },
    get framesPassed() {
      return limiter.passed;
    },
    dispose() {
      limiter.setShown(true);
      limiter.flush(false);
      drawing.uninstall();
    },
  };
}
