// Fits a pane's widget to its box: on size changes while its tab shows, and when its tab is shown again.

import type { Terminal } from "@xterm/xterm";
import type { FitAddon } from "@xterm/addon-fit";
import { isMac } from "../host/platform";
import { MIN_FIT_PX } from "./constants";

export interface PaneFitDeps {
  container: HTMLElement;
  isDisposed(): boolean;
  tabActive(): boolean;
  /** Drops any smooth-scroll offset. */
  resetScroll(): void;
}

export class PaneFit {
  private term: Terminal | null = null;
  private addon: FitAddon | null = null;
  private lastFit = { cols: 0, rows: 0 };
  private observer: ResizeObserver | null = null;
  private activationFrame: number | null = null;

  constructor(private readonly d: PaneFitDeps) {}

  attach(term: Terminal, addon: FitAddon): void {
    this.term = term;
    this.addon = addon;
  }

  /** Follows the box's size from now on. */
  observe(): void {
    // A hidden tab's panes wait: showing the tab fits them, so one window resize costs one tab's
    // fits and prompt redraws, not every tab's.
    this.observer = new ResizeObserver(() => {
      if (this.d.tabActive()) this.fit();
    });
    this.observer.observe(this.d.container);
  }

  fit(): void {
    const term = this.term;
    const fit = this.addon;
    if (!term || !fit || !this.containerFits()) return;
    try {
      if (!isMac) {
        fit.fit();
        return;
      }
      const buf = term.buffer.active;
      const atEnd = buf.viewportY >= buf.baseY;
      fit.fit();
      if (atEnd) term.scrollToBottom();
      const changed = term.cols !== this.lastFit.cols || term.rows !== this.lastFit.rows;
      if (changed && this.lastFit.cols !== 0) requestAnimationFrame(() => this.redraw());
      this.lastFit = { cols: term.cols, rows: term.rows };
    } catch {
      // a fit on a half-laid-out element is retried by the next size change
    }
  }

  redraw(): void {
    if (this.d.isDisposed() || !this.term) return;
    try {
      this.term.refresh(0, this.term.rows - 1);
    } catch {
      // nothing to redraw yet
    }
  }

  /** Switching to a tab always shows the end of each of its panes. */
  becameActive(): void {
    const term = this.term;
    if (!term) return;
    try {
      if (isMac) this.d.resetScroll();
      if (this.containerFits()) this.addon?.fit();
      term.scrollToBottom();
      if (isMac) {
        this.activationFrame = requestAnimationFrame(() => {
          this.activationFrame = null;
          this.redraw();
        });
      }
    } catch {
      // activation is best effort
    }
  }

  cancelActivation(): void {
    if (this.activationFrame !== null) cancelAnimationFrame(this.activationFrame);
    this.activationFrame = null;
  }

  dispose(): void {
    this.observer?.disconnect();
    this.cancelActivation();
  }

  private containerFits(): boolean {
    const c = this.d.container;
    return c.clientWidth >= MIN_FIT_PX && c.clientHeight >= MIN_FIT_PX;
  }
}
