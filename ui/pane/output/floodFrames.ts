// While a pane is flooded with output, its widget draws a few frames a second instead of one
// per display frame. Drawing a screenful costs the page far more than parsing one, so at full
// frame rate a flood spends most of its time drawing screens nobody can read. Interactive
// output never builds a backlog and keeps every frame.

import type { Terminal } from "@xterm/xterm";

/** The widget's frame scheduler: merges the rows to redraw and draws them at the next frame. */
interface RenderDebouncer {
  refresh(rowStart: number | undefined, rowEnd: number | undefined, rowCount: number): void;
}

/** The widget's scheduler (not part of its public interface); null when its shape changed. */
function debouncerOf(term: Terminal): RenderDebouncer | null {
  try {
    const core = (term as unknown as { _core?: { _renderService?: { _renderDebouncer?: RenderDebouncer } } })._core;
    const d = core?._renderService?._renderDebouncer;
    return d && typeof d.refresh === "function" ? d : null;
  } catch {
    return null;
  }
}

export interface FrameLimitDeps {
  /** Whether output is waiting to be parsed: the widget is flooded. */
  busy(): boolean;
  now(): number;
  setTimer(fn: () => void, ms: number): unknown;
  clearTimer(handle: unknown): void;
}

/**
 * Holds redraws while `busy()` so that at most one goes out per `intervalMs`; rows asked for in
 * between are merged into it. Returns the removal. A widget without the expected scheduler keeps
 * drawing every frame.
 */
export function limitFramesWhileBusy(term: Terminal, intervalMs: number, busy: () => boolean): () => void {
  const debouncer = debouncerOf(term);
  if (!debouncer) return () => {};
  const draw = debouncer.refresh.bind(debouncer);
  const limiter = new FrameLimiter(draw, intervalMs, {
    busy,
    now: () => performance.now(),
    setTimer: (fn, ms) => setTimeout(fn, ms),
    clearTimer: (h) => clearTimeout(h as ReturnType<typeof setTimeout>),
  });
  debouncer.refresh = (start, end, count) => limiter.refresh(start, end, count);
  return () => {
    limiter.flush();
    debouncer.refresh = draw;
  };
}

export class FrameLimiter {
  private lastDraw = -Infinity;
  private timer: unknown = null;
  private start = 0;
  private end = 0;
  private count = 0;

  constructor(
    private readonly draw: (start: number, end: number, count: number) => void,
    private readonly intervalMs: number,
    private readonly deps: FrameLimitDeps,
  ) {}

  refresh(start: number | undefined, end: number | undefined, count: number): void {
    const s = start ?? 0;
    const e = end ?? count - 1;
    if (this.timer !== null) {
      this.start = Math.min(this.start, s);
      this.end = Math.max(this.end, e);
      this.count = count;
      if (!this.deps.busy()) this.flush();
      return;
    }
    const wait = this.lastDraw + this.intervalMs - this.deps.now();
    if (!this.deps.busy() || wait <= 0) {
      this.emit(s, e, count);
      return;
    }
    this.start = s;
    this.end = e;
    this.count = count;
    this.timer = this.deps.setTimer(() => {
      this.timer = null;
      this.emit(this.start, this.end, this.count);
    }, wait);
  }

  /** Draws what is held now. */
  flush(): void {
    if (this.timer === null) return;
    this.deps.clearTimer(this.timer);
    this.timer = null;
    this.emit(this.start, this.end, this.count);
  }

  private emit(start: number, end: number, count: number): void {
    // Rows may have gone since they were asked for (the widget shrank meanwhile).
    const last = count - 1;
    this.lastDraw = this.deps.now();
    this.draw(Math.min(start, last), Math.min(end, last), count);
  }
}
