// A pane's wheel: smooth history scrolling, Ctrl+wheel font size, and the program's own wheel.

import type { IDisposable, Terminal } from "@xterm/xterm";
import { isMac } from "../../host/platform";
import { renderedCellHeight } from "../terminalWidget";
import { AlternateScroll, arrowKeys } from "./alternateScroll";
import { FontWheel, wheelTravelPx } from "./fontWheel";
import { SmoothScroller, wheelDeltaPx } from "./smoothScroll";

export interface PaneScrollDeps {
  host: HTMLElement;
  /** The element the smooth offset moves. */
  container: HTMLElement;
  term(): Terminal | null;
  alternateActive(): boolean;
  mouseReporting(): boolean;
  /** Changes the font-size setting by `steps` (negative = larger). */
  changeFontSize(steps: number): void;
  /** Sends bytes to the program as typed input. */
  sendInput(data: string): void;
}

export class PaneScroll {
  private readonly scroller: SmoothScroller;
  private readonly fontWheel = new FontWheel();
  private readonly alternateScroll = new AlternateScroll();
  private readonly onWheelEvent = (e: Event) => this.onWheel(e as WheelEvent);
  private readonly wheelOptions: AddEventListenerOptions = { capture: true, passive: false };
  private bufferChange: IDisposable | null = null;
  private listening = false;

  constructor(private readonly d: PaneScrollDeps) {
    this.scroller = new SmoothScroller({
      isMac,
      now: () => performance.now(),
      cellHeight: () => {
        const t = d.term();
        return t ? renderedCellHeight(t) : 1;
      },
      scrollLines: (lines) => {
        const t = d.term()!;
        const before = t.buffer.active.viewportY;
        t.scrollLines(lines);
        return t.buffer.active.viewportY - before;
      },
      canScroll: (direction) => {
        const buf = d.term()!.buffer.active;
        return direction > 0 ? buf.viewportY < buf.baseY : buf.viewportY > 0;
      },
      setOffset: (px) => {
        d.container.style.transform = `translate3d(0, ${-px}px, 0)`;
      },
      requestFrame: (cb) => requestAnimationFrame(cb),
      cancelFrame: (h) => cancelAnimationFrame(h),
    });
  }

  /** Takes the wheel once the widget exists. */
  listen(term: Terminal): void {
    // A full-screen program's screen has no history to scroll: no offset may hide its rows.
    this.bufferChange = term.buffer.onBufferChange((buf) => buf.type === "alternate" && this.scroller.reset());
    this.d.host.addEventListener("wheel", this.onWheelEvent, this.wheelOptions);
    this.listening = true;
  }

  /** Drops any smooth offset, so the rows sit where the widget drew them. */
  reset(): void {
    this.scroller.reset();
  }

  dispose(): void {
    this.scroller.cancel();
    if (this.listening) this.d.host.removeEventListener("wheel", this.onWheelEvent, this.wheelOptions);
    this.listening = false;
    this.bufferChange?.dispose();
    this.bufferChange = null;
  }

  private onWheel(e: WheelEvent): void {
    const d = this.d;
    if (!d.term()) return;
    if (!isMac && e.ctrlKey) {
      e.preventDefault();
      e.stopPropagation();
      const steps = this.fontWheel.steps(wheelTravelPx(e.deltaY, e.deltaMode, d.host.clientHeight));
      if (steps !== 0) d.changeFontSize(steps);
      return;
    }
    if (d.mouseReporting()) {
      // The program gets the wheel as mouse reports; the widget sends them.
      if (this.scroller.isOffset) this.scroller.reset();
      return;
    }
    if (d.alternateActive()) {
      // No history to scroll: the program scrolls for arrow keys. The widget would send one per
      // event whatever the wheel's travel; this matches the normal screen's lines per notch.
      e.preventDefault();
      e.stopPropagation();
      if (this.scroller.isOffset) this.scroller.reset();
      const t = d.term()!;
      const lines = this.alternateScroll.lines(wheelDeltaPx(e.deltaY, e.deltaMode, e.altKey, d.host.clientHeight), renderedCellHeight(t));
      if (lines !== 0) d.sendInput(arrowKeys(lines, t.modes.applicationCursorKeysMode));
      return;
    }
    e.preventDefault();
    e.stopPropagation();
    this.scroller.wheel(wheelDeltaPx(e.deltaY, e.deltaMode, e.altKey, d.host.clientHeight));
  }
}
