// Blinking text: once a program has asked for it, the visible blinking cells lose their glyphs
// every other beat of the cursor's rate, and stay lit while the window is not focused.

import type { IDecoration, IMarker, ITheme, Terminal } from "@xterm/xterm";
import { widgetInternals } from "../terminal/widgetInternals";
import { blinkRuns } from "./blinkRuns";

/** Half a blink: the widget's own cursor blinks at this rate. */
export const BLINK_HALF_MS = 600;

/**
 * Marks the blinking parameters of an SGR parameter list, skipping colour arguments
 * (`38;5;N`, `38;2;R;G;B` and the same for 48 and 58); true when there is one.
 */
export function sgrBlinks(params: ArrayLike<number>, length = params.length, onRapid?: (index: number) => void): boolean {
  let blinks = false;
  for (let i = 0; i < length; i++) {
    const p = params[i];
    if (p === 38 || p === 48 || p === 58) {
      i += params[i + 1] === 5 ? 2 : params[i + 1] === 2 ? 4 : 0;
      continue;
    }
    if (p === 5) blinks = true;
    if (p === 6) {
      blinks = true;
      onRapid?.(i);
    }
  }
  return blinks;
}

export interface TextBlinkDeps {
  theme(): ITheme;
  /** Whether the page's window has the focus now. */
  windowFocused(): boolean;
  /** Whether the pane is shown (its tab active). */
  visible(): boolean;
}

export class TextBlink {
  private asked = false;
  private off = false;
  private timer: ReturnType<typeof setInterval> | null = null;
  private hidden: { marker: IMarker; decoration: IDecoration | undefined }[] = [];
  private readonly offs: { dispose(): void }[] = [];

  constructor(
    private readonly term: Terminal,
    private readonly d: TextBlinkDeps,
    win: Window = window,
  ) {
    // The widget applies the sequence itself, and keeps SGR 5 as the cells' blink attribute; rapid
    // blink (6), which it ignores, becomes 5 in its parameter store on the way there.
    const noteBlink = () => {
      if (this.asked) return;
      this.asked = true;
      this.follow();
    };
    const parser = widgetInternals(term)?.inputHandler._parser;
    this.offs.push(
      parser
        ? parser.registerCsiHandler({ final: "m" }, (params) => {
            if (sgrBlinks(params.params, params.length, (i) => (params.params[i] = 5))) noteBlink();
            return false;
          })
        : term.parser.registerCsiHandler({ final: "m" }, (params) => {
            if (sgrBlinks(params.map((p) => (Array.isArray(p) ? -1 : p)))) noteBlink();
            return false;
          }),
    );
    this.offs.push(term.onScroll(() => this.off && this.hide()));
    const focus = () => this.follow();
    win.addEventListener("focus", focus);
    win.addEventListener("blur", focus);
    this.offs.push({ dispose: () => (win.removeEventListener("focus", focus), win.removeEventListener("blur", focus)) });
  }

  /** Starts or stops the beat as focus and visibility allow. */
  follow(): void {
    const beating = this.asked && this.d.windowFocused() && this.d.visible();
    if (beating && this.timer === null) this.timer = setInterval(() => this.beat(), BLINK_HALF_MS);
    if (!beating) {
      if (this.timer !== null) clearInterval(this.timer);
      this.timer = null;
      this.off = false;
      this.show();
    }
  }

  dispose(): void {
    if (this.timer !== null) clearInterval(this.timer);
    this.timer = null;
    this.show();
    for (const o of this.offs.splice(0)) o.dispose();
  }

  private beat(): void {
    if (!this.d.windowFocused() || !this.d.visible()) {
      this.follow();
      return;
    }
    this.off = !this.off;
    if (this.off) this.hide();
    else this.show();
  }

  /** Covers each blinking run with its own fill colour, glyphs included. */
  private hide(): void {
    this.show();
    const buffer = this.term.buffer.active;
    const cursorLine = buffer.baseY + buffer.cursorY;
    for (const run of blinkRuns(buffer, this.term.rows, this.d.theme())) {
      const marker = this.term.registerMarker(buffer.viewportY + run.row - cursorLine);
      if (!marker) continue;
      const decoration = this.term.registerDecoration({
        marker,
        x: run.x,
        width: run.width,
        backgroundColor: run.fill,
        foregroundColor: run.fill,
        layer: "top",
      });
      this.hidden.push({ marker, decoration });
    }
  }

  private show(): void {
    for (const h of this.hidden.splice(0)) {
      h.decoration?.dispose();
      h.marker.dispose();
    }
  }
}
