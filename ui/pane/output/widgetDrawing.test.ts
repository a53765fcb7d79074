import { describe, expect, it } from "vitest";
import type { Terminal } from "@xterm/xterm";
import { widgetDrawingOf, type DrawLimiter } from "./widgetDrawing";

type Cell = [number, number] | undefined;
const ROWS = 10;

/**
 * The widget's render service and DOM renderer as they behave in xterm 6, reduced to drawing:
 * `drawn` records every row range the renderer really drew.
 */
function fakeWidget() {
  const drawn: [number, number][] = [];
  const overlays: string[] = [];
  const renderer = {
    renderRows(start: number, end: number) {
      drawn.push([start, end]);
    },
    handleSelectionChanged(start: Cell, end: Cell) {
      this.renderRows(0, ROWS - 1);
      overlays.push(start && end ? `${start}-${end}` : "none");
    },
    handleBlur() {
      this.renderRows(0, ROWS - 1);
    },
  };
  const scheduled: [number, number][] = [];
  const rs = {
    _rowCount: ROWS,
    _renderer: { value: renderer },
    _selectionState: { start: undefined as Cell, end: undefined as Cell, columnSelectMode: false },
    _needsSelectionRefresh: false,
    _renderDebouncer: {
      refresh(start: number | undefined, end: number | undefined, count: number) {
        scheduled.push([start ?? 0, end ?? count - 1]);
      },
    },
    _renderRows(start: number, end: number) {
      this._renderer.value.renderRows(start, end);
      if (this._needsSelectionRefresh) {
        const s = this._selectionState;
        this._renderer.value.handleSelectionChanged(s.start, s.end);
        this._needsSelectionRefresh = false;
      }
    },
    setRenderer() {},
    handleSelectionChanged(start: Cell, end: Cell, columnSelectMode: boolean) {
      Object.assign(this._selectionState, { start, end, columnSelectMode });
      this._renderer.value.handleSelectionChanged(start, end);
    },
  };
  /** The next animation frame: the scheduler draws what it merged. */
  const frame = () => {
    if (scheduled.length === 0) return;
    const start = Math.min(...scheduled.map((r) => r[0]));
    const end = Math.max(...scheduled.map((r) => r[1]));
    scheduled.length = 0;
    rs._renderRows(start, end);
  };
  const held: [number, number][] = [];
  const limiter: DrawLimiter & { holding: boolean } = {
    holding: false,
    refresh: (start, end, count) => {
      if (limiter.holding) held.push([start ?? 0, end ?? count - 1]);
      else drawing!.schedule(start ?? 0, end ?? count - 1, count);
    },
  };
  const drawing = widgetDrawingOf({ _core: { _renderService: rs } } as unknown as Terminal);
  drawing!.install(limiter);
  /** The limiter lets its held rows through. */
  const release = () => {
    limiter.holding = false;
    for (const [s, e] of held.splice(0)) drawing!.schedule(s, e, ROWS);
  };
  return { rs, renderer, drawing: drawing!, limiter, drawn, overlays, frame, release };
}

describe("WidgetDrawing", () => {
  it("leaves a widget without the expected internals alone", () => {
    expect(widgetDrawingOf({} as Terminal)).toBeNull();
    expect(widgetDrawingOf({ _core: { _renderService: { _renderDebouncer: {} } } } as unknown as Terminal)).toBeNull();
  });

  it("the selection layer's refresh after each scrolled line draws nothing when there is no selection", () => {
    const w = fakeWidget();
    for (let i = 0; i < 50; i++) w.rs.handleSelectionChanged(undefined, undefined, false);
    expect(w.drawn).toEqual([]);
    expect(w.drawing.frames).toBe(0);
  });

  it("draws a selection, redraws it while it lasts, clears it once, then goes quiet again", () => {
    const w = fakeWidget();
    w.rs.handleSelectionChanged([0, 2], [5, 3], false);
    w.rs.handleSelectionChanged([0, 1], [5, 2], false); // scrolled one line
    w.rs.handleSelectionChanged(undefined, undefined, false); // cleared
    w.rs.handleSelectionChanged(undefined, undefined, false);
    expect(w.overlays).toEqual(["0,2-5,3", "0,1-5,2", "none"]);
    expect(w.drawn).toHaveLength(3);
    expect(w.drawing.frames).toBe(3);
  });

  it("while the limiter holds, a selection and direct redraws wait for its next frame, drawn as one", () => {
    const w = fakeWidget();
    w.limiter.holding = true;
    w.rs.handleSelectionChanged([1, 1], [4, 1], true);
    w.renderer.handleBlur();
    w.rs._renderDebouncer.refresh(9, 9, ROWS); // a parsed line
    w.frame();
    expect(w.drawn).toEqual([]);
    expect(w.overlays).toEqual([]);
    expect(w.rs._selectionState).toEqual({ start: [1, 1], end: [4, 1], columnSelectMode: true });

    w.release();
    w.frame();
    expect(w.overlays).toEqual(["1,1-4,1"]);
    expect(w.drawn[0]).toEqual([0, ROWS - 1]);
    expect(w.drawing.frames).toBe(1);

    // Cleared during a flood: the clearing is drawn with the next frame too.
    w.limiter.holding = true;
    w.rs.handleSelectionChanged(undefined, undefined, false);
    w.release();
    w.frame();
    expect(w.overlays).toEqual(["1,1-4,1", "none"]);
    expect(w.drawing.frames).toBe(2);
  });

  it("puts the widget back as it was when removed", () => {
    const w = fakeWidget();
    const own = Object.keys(w.rs).sort();
    w.drawing.uninstall();
    expect(Object.keys(w.rs).sort()).toEqual(own);
    expect(Object.prototype.hasOwnProperty.call(w.renderer, "renderRows")).toBe(true);
    w.limiter.holding = true;
    w.renderer.handleBlur();
    expect(w.drawn).toHaveLength(1);
  });
});
