// A pane's host session: started or taken over once, its event subscriptions, and its close at teardown.

import type { Terminal } from "@xterm/xterm";
import { invoke, listen } from "../host";
import type { Size } from "./resizeSync";
import { failureLine, restartedLine, startSession, type Unlisten } from "./sessionStart";

export interface PaneSessionDeps {
  shellId?: string;
  cwd?: string;
  /** The running session to take over after the page was started again. */
  attachId?: string;
  term: Terminal;
  isDisposed(): boolean;
  fit(): void;
  /** Runs once the fonts are ready. */
  afterFonts(): void;
  /** A taken-over session's recent output, made safe to draw. */
  replayed(text: string): string;
  /** Writes output the program's queries in it were answered for already. */
  writeUnanswered(text: string): void;
  /** The handler of the session's data events. */
  receiverFor(id: string): (payload: unknown) => void;
  started(id: string, size: Size): void;
  /** The shell could not start: nothing typed will ever reach it. */
  failed(): void;
  exited(): void;
}

export class PaneSession {
  private sessionId: string | null = null;
  private readonly subs: Unlisten[] = [];

  /** The host's id for the session, once it runs. */
  get id(): string | null {
    return this.sessionId;
  }

  start(d: PaneSessionDeps): void {
    const term = d.term;
    void startSession({
      shellId: d.shellId,
      cwd: d.cwd,
      attachId: d.attachId,
      onReplay: (text) => d.writeUnanswered(d.replayed(text) + restartedLine()),
      fontsReady: () => document.fonts.ready,
      isDisposed: d.isDisposed,
      fit: d.fit,
      afterFonts: d.afterFonts,
      size: () => ({ cols: term.cols, rows: term.rows }),
      newId: () => crypto.randomUUID(),
      listen: (event, cb) => listen(event, (e) => cb(e.payload)),
      invoke: (cmd, args) => invoke(cmd, args),
      onData: d.receiverFor,
      onExit: d.exited,
      keep: (unlisten) => this.subs.push(unlisten),
      started: (id, size) => {
        this.sessionId = id;
        d.started(id, size);
      },
      failed: (message) => {
        d.failed();
        term.write(failureLine(message));
      },
    });
  }

  /** Ends the subscriptions and closes the session in the host. */
  dispose(): void {
    for (const off of this.subs.splice(0)) off();
    if (this.sessionId !== null) invoke("pty_close", { id: this.sessionId }).catch(() => {});
  }
}
