// Fits a pane's widget to its box: on size changes while its tab shows, and when its tab is shown again.

import type { Terminal } from "@xterm/xterm";
import type { FitAddon } from "@xterm/addon-fit";
import { isMac } from "../host/platform";
import { MIN_FIT_PX } from "./constants";
import { charSizeService, type CharSizeService } from "./terminal/widgetInternals";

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
  private cells: CharSizeService | null = null;
  private cellWatch: { dispose(): void } | null = null;

  constructor(private readonly d: PaneFitDeps) {}

  attach(term: Terminal, addon: FitAddon): void {
    this.term = term;
    this.addon = addon;
  }

  /** The page's fonts arrived: the cells are measured with them, then the widget fits. */
  fitWithLoadedFonts(): void {
    try {
      this.cells?.measure();
    } catch {
      // the fit below works with the last measure
    }
    this.fit();
  }

  /** Follows the box's size and the widget's cell size from now on; after the widget opened. */
  observe(): void {
    // The widget measures its cells again after each resize, when a font that loaded meanwhile
    // can change them; its rows then no longer fill the box until something fits again.
    this.cells = this.term ? charSizeService(this.term) : null;
    this.cellWatch =
      this.cells?.onCharSizeChange(() => {
        if (!this.d.isDisposed() && this.d.tabActive()) this.fit();
      }) ?? null;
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
    this.cellWatch?.dispose();
    this.cancelActivation();
  }

  private containerFits(): boolean {
    const c = this.d.container;
    return c.clientWidth >= MIN_FIT_PX && c.clientHeight >= MIN_FIT_PX;
  }
}
