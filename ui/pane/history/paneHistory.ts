// A pane's saved full-screen history: a program's screens, replayed into the scrollback once it leaves.

import type { IDisposable, Terminal } from "@xterm/xterm";
import { MIN_CAPTURED_HISTORY } from "../constants";
import type { OutputPath } from "../output/outputPath";
import { AltScreenHistory, takeSnapshot } from "./altScreenHistory";
import { HistoryReplay } from "./historyReplay";

export interface PaneHistoryDeps {
  term(): Terminal | null;
  isDisposed(): boolean;
  sessionId(): string | null;
  isIdle(id: string): Promise<boolean>;
  /** The output the replay holds back while it writes the history above it. */
  output: OutputPath;
  enabled(): boolean;
  scrollback(): number;
  alternateActive(): boolean;
}

export class PaneHistory {
  private readonly screens: AltScreenHistory;
  private readonly replay: HistoryReplay;
  private parsedSub: IDisposable | null = null;

  constructor(private readonly d: PaneHistoryDeps) {
    this.replay = new HistoryReplay({
      sessionId: d.sessionId,
      isDisposed: d.isDisposed,
      isIdle: d.isIdle,
      now: () => Date.now(),
      setTimer: (cb, ms) => window.setTimeout(cb, ms),
      clearTimer: (h) => window.clearTimeout(h),
      output: d.output,
      writeToWidget: (data) => d.term()?.write(data),
    });
    this.screens = new AltScreenHistory({
      enabled: d.enabled,
      alternateActive: d.alternateActive,
      snapshot: () => {
        const t = d.term()!;
        const alt = t.buffer.alternate;
        return takeSnapshot(t.rows, (i) => alt.getLine(i)?.translateToString(true));
      },
      limit: () => Math.max(MIN_CAPTURED_HISTORY, d.scrollback()),
      requestFrame: (cb) => requestAnimationFrame(cb),
      cancelFrame: (h) => cancelAnimationFrame(h),
      replay: (lines) => this.replay.start(lines),
    });
  }

  /** Compares the alternate screen after the widget's writes, once it exists. */
  listen(term: Terminal): void {
    this.parsedSub = term.onWriteParsed(() => this.screens.onWriteParsed());
  }

  /** A full-screen program's history is being collected. */
  get watching(): boolean {
    return this.screens.watching;
  }

  /** Takes the program's last screen, just before it leaves the alternate screen. */
  finalSnapshot(): void {
    if (!this.d.isDisposed()) this.screens.captureNow();
  }

  /** The alternate screen was left; true when a replay now owns the held output. */
  leftAlternateScreen(): boolean {
    return !this.d.isDisposed() && this.screens.step();
  }

  /** A resize redraws the program's screen: the snapshot taken before it is stale. */
  dropSnapshot(): void {
    this.screens.dropSnapshot();
  }

  dispose(): void {
    this.screens.cancel();
    this.replay.cancel();
    this.parsedSub?.dispose();
    this.parsedSub = null;
  }
}
