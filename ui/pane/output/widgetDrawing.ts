// Every way the widget draws rows, routed through one limiter and counted. The widget (xterm 6)
// draws from its row scheduler, but also straight from its renderer: the selection layer asks for
// a redraw of every row after each scrolled line, selection or not, and focus changes redraw too.
// None of this is the widget's public interface; a widget whose internals have another shape is
// left alone and draws as it always did.

import type { Terminal } from "@xterm/xterm";

type Cell = [number, number] | undefined;

interface Renderer {
  renderRows(start: number, end: number): void;
}

interface RenderService {
  _renderDebouncer: { refresh(start: number | undefined, end: number | undefined, count: number): void };
  _renderRows(start: number, end: number): void;
  _renderer: { value?: Renderer };
  _rowCount: number;
  _selectionState: { start: Cell; end: Cell; columnSelectMode: boolean };
  _needsSelectionRefresh: boolean;
  setRenderer(renderer: Renderer): void;
  handleSelectionChanged(start: Cell, end: Cell, columnSelectMode: boolean): void;
}

/** What decides when rows are drawn. */
export interface DrawLimiter {
  /** Whether a redraw asked for now would wait. */
  readonly holding: boolean;
  refresh(start: number | undefined, end: number | undefined, count: number): void;
}

/** The widget's render service when it has every part used here; null otherwise. */
function renderServiceOf(term: Terminal): RenderService | null {
  try {
    const rs = (term as unknown as { _core?: { _renderService?: Partial<RenderService> } })._core?._renderService;
    const fine =
      !!rs &&
      typeof rs._renderDebouncer?.refresh === "function" &&
      typeof rs._renderRows === "function" &&
      typeof rs.setRenderer === "function" &&
      typeof rs.handleSelectionChanged === "function" &&
      typeof rs._renderer === "object" &&
      typeof rs._selectionState === "object" &&
      typeof rs._rowCount === "number";
    return fine ? (rs as RenderService) : null;
  } catch {
    return null;
  }
}

export function widgetDrawingOf(term: Terminal): WidgetDrawing | null {
  const rs = renderServiceOf(term);
  return rs ? new WidgetDrawing(rs) : null;
}

export class WidgetDrawing {
  /** Frames drawn so far: one per scheduled frame, one per draw outside it. */
  frames = 0;
  private inFrame = false;
  private frameCounted = false;
  private selectionDrawn = false;
  private limiter: DrawLimiter | null = null;
  private readonly undo: (() => void)[] = [];
  private readonly scheduleRows: RenderService["_renderDebouncer"]["refresh"];

  constructor(private readonly rs: RenderService) {
    const debouncer = rs._renderDebouncer;
    this.scheduleRows = debouncer.refresh.bind(debouncer);
  }

  /** Asks the widget's own scheduler for a frame drawing these rows. */
  schedule(start: number, end: number, count: number): void {
    this.scheduleRows(start, end, count);
  }

  /** Draws these rows now, as a frame of the widget's own would, without waiting for one. */
  drawNow(start: number, end: number): void {
    this.rs._renderRows(start, end);
  }

  install(limiter: DrawLimiter): void {
    const rs = this.rs;
    this.limiter = limiter;
    this.patch(rs._renderDebouncer, "refresh", (start, end, count) => limiter.refresh(start, end, count));
    const frame = rs._renderRows;
    this.patch(rs, "_renderRows", (start, end) => {
      this.inFrame = true;
      this.frameCounted = false;
      try {
        frame.call(rs, start, end);
      } finally {
        this.inFrame = false;
      }
    });
    const setRenderer = rs.setRenderer;
    this.patch(rs, "setRenderer", (renderer) => {
      this.gateRenderer(renderer);
      setRenderer.call(rs, renderer);
    });
    const selectionChanged = rs.handleSelectionChanged;
    this.patch(rs, "handleSelectionChanged", (start, end, columnSelectMode) => {
      const has = start !== undefined && end !== undefined;
      const nothingToDrawOrClear = !has && !this.selectionDrawn;
      this.selectionDrawn = has;
      if (nothingToDrawOrClear || limiter.holding) {
        const state = rs._selectionState;
        state.start = start;
        state.end = end;
        state.columnSelectMode = columnSelectMode;
        if (nothingToDrawOrClear) return;
        // Drawn with the next frame the limiter lets through.
        rs._needsSelectionRefresh = true;
        limiter.refresh(0, rs._rowCount - 1, rs._rowCount);
        return;
      }
      selectionChanged.call(rs, start, end, columnSelectMode);
    });
    if (rs._renderer.value) this.gateRenderer(rs._renderer.value);
  }

  uninstall(): void {
    while (this.undo.length > 0) this.undo.pop()!();
    this.limiter = null;
  }

  /** A renderer draws inside a frame the limiter let through; asked to draw elsewhere, it waits its turn. */
  private gateRenderer(renderer: Renderer): void {
    const draw = renderer.renderRows;
    this.patch(renderer, "renderRows", (start, end) => {
      const limiter = this.limiter;
      if (!this.inFrame && limiter?.holding) {
        limiter.refresh(start, end, this.rs._rowCount);
        return;
      }
      if (!this.inFrame || !this.frameCounted) this.frames++;
      if (this.inFrame) this.frameCounted = true;
      draw.call(renderer, start, end);
    });
  }

  /** Replaces a method on this very object, to be put back by `uninstall`. */
  private patch<T extends object, K extends keyof T>(target: T, key: K, replacement: T[K]): void {
    const own = Object.prototype.hasOwnProperty.call(target, key);
    const before = target[key];
    target[key] = replacement;
    this.undo.push(() => {
      if (own) target[key] = before;
      else delete target[key];
    });
  }
}
