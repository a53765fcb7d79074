// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import type { Terminal } from "@xterm/xterm";
import { syncViewportPerFrame } from "./viewportSync";

/**
 * The widget's viewport as xterm 6 has it, reduced to what matters: `_sync` reads the buffer's
 * line when called without one, and scrolling reads the scroll position `_sync` last set.
 */
function fakeWidget() {
  const buffer = { ydisp: 0 };
  const log: string[] = [];
  class Viewport {
    scrollTop = 0;
    _sync(ydisp: number = buffer.ydisp) {
      this.scrollTop = ydisp;
      log.push(`sync ${ydisp}`);
    }
    scrollLines(disp: number) {
      log.push(`scroll from ${this.scrollTop} by ${disp}`);
    }
    scrollToLine(line: number) {
      log.push(`scroll from ${this.scrollTop} to ${line}`);
    }
  }
  const viewport = new Viewport();
  const frameCallbacks: (() => void)[] = [];
  const renderService = { addRefreshCallback: (cb: () => void) => frameCallbacks.push(cb) };
  const element = document.createElement("div");
  const term = { element, _core: { _viewport: viewport, _renderService: renderService } } as unknown as Terminal;
  const scrolled = (lines: number) => {
    for (let i = 0; i < lines; i++) {
      buffer.ydisp++;
      viewport._sync(); // the widget's listener of each scrolled line
    }
  };
  const frame = () => frameCallbacks.splice(0).forEach((cb) => cb());
  return { term, viewport, log, scrolled, frame, element, frameCallbacks };
}

describe("the widget's scrollbar during a flood", () => {
  it("follows the buffer once per frame, to its latest line", () => {
    const w = fakeWidget();
    syncViewportPerFrame(w.term);
    w.scrolled(500);
    expect(w.log).toEqual([]);
    expect(w.frameCallbacks).toHaveLength(1);
    w.frame();
    expect(w.log).toEqual(["sync 500"]);
    w.scrolled(2);
    w.frame();
    expect(w.log).toEqual(["sync 500", "sync 502"]);
  });

  it("while frames are held, waits for the next frame the pane draws, then follows every frame again", () => {
    const w = fakeWidget();
    let held = true;
    const sub = syncViewportPerFrame(w.term, () => held)!;
    w.scrolled(300);
    expect(w.frameCallbacks).toHaveLength(0);
    sub.frameDrawn();
    w.scrolled(20);
    expect(w.frameCallbacks).toHaveLength(1);
    w.frame();
    expect(w.log).toEqual(["sync 320"]);
    sub.frameDrawn(); // nothing scrolled since: no frame asked for
    expect(w.frameCallbacks).toHaveLength(0);
    w.scrolled(5);
    held = false;
    w.scrolled(1);
    w.frame();
    expect(w.log).toEqual(["sync 320", "sync 326"]);
  });

  it("passes the widget's own frame sync (with a line) straight through", () => {
    const w = fakeWidget();
    syncViewportPerFrame(w.term);
    w.viewport._sync(7);
    expect(w.log).toEqual(["sync 7"]);
  });

  it.each([
    ["scrolling by lines", (w: ReturnType<typeof fakeWidget>) => w.viewport.scrollLines(-3), "scroll from 40 by -3"],
    ["scrolling to a line", (w: ReturnType<typeof fakeWidget>) => w.viewport.scrollToLine(10), "scroll from 40 to 10"],
    ["the wheel", (w: ReturnType<typeof fakeWidget>) => w.element.dispatchEvent(new WheelEvent("wheel")), null],
    ["a press on the scrollbar", (w: ReturnType<typeof fakeWidget>) => w.element.dispatchEvent(new MouseEvent("mousedown")), null],
  ])("brings the position up to date before %s", (_name, act, scrolled) => {
    const w = fakeWidget();
    syncViewportPerFrame(w.term);
    w.scrolled(40);
    act(w);
    expect(w.log).toEqual(scrolled ? ["sync 40", scrolled] : ["sync 40"]);
    w.frame();
    expect(w.log.filter((l) => l.startsWith("sync"))).toEqual(["sync 40"]);
  });

  it("syncs every line again once disposed, after a last sync of what was pending", () => {
    const w = fakeWidget();
    const sub = syncViewportPerFrame(w.term)!;
    w.scrolled(3);
    sub.dispose();
    expect(w.log).toEqual(["sync 3"]);
    w.scrolled(1);
    expect(w.log).toEqual(["sync 3", "sync 4"]);
    expect(Object.keys(w.viewport)).toEqual(["scrollTop"]);
  });

  it("leaves a widget of another shape alone", () => {
    const element = document.createElement("div");
    expect(syncViewportPerFrame({ element, _core: { _viewport: {} } } as unknown as Terminal)).toBeNull();
  });
});
