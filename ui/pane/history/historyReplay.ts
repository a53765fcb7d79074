// Writes a full-screen program's collected history back once the shell has its prompt again.
//
// Output is held while we wait, so the shell's next prompt lands below the
// restored lines instead of above them.

import { REPLAY_GIVE_UP_MS, REPLAY_RETRY_MS } from "../constants";
import type { OutputPath } from "../output/outputPath";

export interface HistoryReplayDeps {
  sessionId(): string | null;
  isDisposed(): boolean;
  isIdle(id: string): Promise<boolean>;
  now(): number;
  setTimer(cb: () => void, ms: number): number;
  clearTimer(handle: number): void;
  output: OutputPath;
  writeToWidget(data: string): void;
}

export class HistoryReplay {
  private lines: string[] | null = null;
  private timer: number | null = null;

  constructor(private readonly deps: HistoryReplayDeps) {}

  /** Starts replaying; false (nothing held) when there is no session to ask about. */
  start(lines: string[]): boolean {
    const id = this.deps.sessionId();
    if (id === null) return false;
    if (this.lines) {
      // Still waiting for the previous one: keep one pending replay, never drop held output.
      this.lines.push(...lines);
      return true;
    }
    this.lines = lines;
    this.deps.output.hold();
    const deadline = this.deps.now() + REPLAY_GIVE_UP_MS;
    this.ask(id, deadline);
    return true;
  }

  cancel(): void {
    if (this.timer !== null) this.deps.clearTimer(this.timer);
    this.timer = null;
  }

  private ask(id: string, deadline: number): void {
    const d = this.deps;
    this.timer = null;
    if (d.isDisposed()) return;
    d.isIdle(id).then(
      (idle) => {
        if (d.isDisposed()) return;
        if (idle) {
          d.writeToWidget((this.lines ?? []).join("\r\n") + "\r\n");
          this.finish();
        } else if (d.now() < deadline) {
          this.timer = d.setTimer(() => this.ask(id, deadline), REPLAY_RETRY_MS);
        } else {
          this.finish(); // the program keeps running: its history is dropped, output goes on
        }
      },
      () => {
        if (!d.isDisposed()) this.finish();
      },
    );
  }

  private finish(): void {
    this.lines = null;
    this.deps.output.release();
  }
}
