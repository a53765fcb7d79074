import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { ResizeSync, type ResizeSyncDeps } from "./resizeSync";

function harness(over: Partial<ResizeSyncDeps> = {}) {
  const sent: string[] = [];
  const widget: string[] = [];
  const st = { size: { cols: 80, rows: 24 }, id: "s1" as string | null, disposed: false, normal: true };
  const sync = new ResizeSync({
    isWindows: false,
    isDisposed: () => st.disposed,
    sessionId: () => st.id,
    size: () => st.size,
    isIdle: () => Promise.resolve(true),
    normalActive: () => st.normal,
    clearScreen: () => widget.push("clear"),
    resize: (id, cols, rows) => {
      sent.push(`${id} ${cols}x${rows}`);
      return Promise.resolve(null);
    },
    setTimer: (cb, ms) => setTimeout(cb, ms) as unknown as number,
    clearTimer: (h) => clearTimeout(h),
    logError: () => {},
    ...over,
  });
  sync.markSent(st.size);
  return { sync, sent, widget, st };
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe("ResizeSync", () => {
  it("turns a burst of size changes into one resize 40 ms after the last", () => {
    const h = harness();
    for (let i = 0; i < 30; i++) {
      h.st.size = { cols: 80 + i, rows: 24 };
      h.sync.onWidgetResize();
      vi.advanceTimersByTime(30);
    }
    expect(h.sent).toEqual([]);
    vi.advanceTimersByTime(9);
    expect(h.sent).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(h.sent).toEqual(["s1 109x24"]);
  });

  it("never sends an unchanged size, nor one without a session or after teardown", () => {
    const h = harness();
    h.sync.onWidgetResize();
    vi.advanceTimersByTime(40);
    expect(h.sent).toEqual([]); // same as the creation size

    h.st.size = { cols: 90, rows: 30 };
    h.st.id = null;
    h.sync.onWidgetResize();
    vi.advanceTimersByTime(40);
    expect(h.sent).toEqual([]);

    h.st.id = "s1";
    h.st.disposed = true;
    h.sync.onWidgetResize();
    vi.advanceTimersByTime(40);
    expect(h.sent).toEqual([]);
  });

  it("on Windows clears an idle shell's normal screen before sending the size", async () => {
    const h = harness({ isWindows: true });
    h.st.size = { cols: 100, rows: 30 };
    h.sync.onWidgetResize();
    await vi.advanceTimersByTimeAsync(40);
    expect(h.widget).toEqual(["clear"]);
    expect(h.sent).toEqual(["s1 100x30"]);

    const busy = harness({ isWindows: true, isIdle: () => Promise.reject("gone") });
    busy.st.size = { cols: 100, rows: 30 };
    busy.sync.onWidgetResize();
    await vi.advanceTimersByTimeAsync(40);
    expect(busy.widget).toEqual([]);
    expect(busy.sent).toEqual(["s1 100x30"]);
  });
});
