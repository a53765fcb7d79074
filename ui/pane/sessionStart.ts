// Starts a pane's host session: fit, the subscriptions, then pty_create (or pty_attach to take
// over a running one after the page restarted); the fonts meanwhile.
//
// The widget is open before the session exists, and the event subscriptions are
// in place before the session is created, so no output or exit can be missed.
// Every step checks whether the pane was torn down meanwhile.

import { DEFAULT_COLS, DEFAULT_ROWS } from "./constants";
import type { Size } from "./resizeSync";

export type Unlisten = () => void;

export interface SessionStartDeps {
  shellId?: string;
  cwd?: string;
  /** A running session to take over instead of creating one: the page was started again. */
  attachId?: string;
  /** The taken-over session's recent output, to draw before anything newer. */
  onReplay?(text: string): void;
  fontsReady(): Promise<unknown>;
  isDisposed(): boolean;
  /** Fits the widget to its box with the fonts there are now. */
  fit(): void;
  /** Runs once the fonts are ready: redraw substitute glyphs, then fit. */
  afterFonts(): void;
  size(): Size;
  newId(): string;
  listen(event: string, cb: (payload: unknown) => void): Promise<Unlisten>;
  invoke(cmd: string, args: Record<string, unknown>): Promise<unknown>;
  onData(id: string): (payload: unknown) => void;
  onExit(): void;
  /** Subscriptions the pane ends at teardown. */
  keep(unlisten: Unlisten): void;
  started(id: string, size: Size): void;
  failed(message: string): void;
}

/** The message of a rejected command: the bridge rejects with a string, code with an Error. */
export function errorText(e: unknown): string {
  if (typeof e === "string") return e;
  if (e instanceof Error) return e.message;
  return String(e);
}

/** The red line a pane shows when its shell cannot start. */
export function failureLine(message: string): string {
  return "\r\n\x1B[31mFailed to start shell: " + message + "\x1B[0m\r\n";
}

/** The line a taken-over session's pane shows below its recent output. */
export function restartedLine(): string {
  return "\r\n\x1B[2m[The display was restarted; this session kept running.]\x1B[0m\r\n";
}

async function fitAfterFonts(d: SessionStartDeps): Promise<void> {
  try {
    await d.fontsReady();
  } catch {
    // draw with whatever fonts there are
  }
  if (!d.isDisposed()) d.afterFonts();
}

export async function startSession(d: SessionStartDeps): Promise<void> {
  if (d.isDisposed()) return;
  // The shell does not wait for the fonts: it starts while they load, at the size the widget
  // has now, and the fit after them resizes it like any other size change.
  d.fit();
  void fitAfterFonts(d);
  const measured = d.size();
  const size: Size = { cols: measured.cols || DEFAULT_COLS, rows: measured.rows || DEFAULT_ROWS };
  try {
    const attach = d.attachId;
    const id = attach ?? d.newId();
    // A taken-over session's data events that come before its replay are in the replay already.
    let replayed = attach === undefined;
    const onData = d.onData(id);
    const unData = await d.listen("pty:data:" + id, (payload) => {
      if (replayed) onData(payload);
    });
    if (d.isDisposed()) {
      unData();
      return;
    }
    if (attach !== undefined) {
      const unReplay = await d.listen("pty:replay:" + id, (payload) => {
        if (replayed || d.isDisposed()) return;
        replayed = true;
        d.onReplay?.(typeof payload === "string" ? payload : "");
      });
      if (d.isDisposed()) {
        unData();
        unReplay();
        return;
      }
      d.keep(unReplay);
    }
    const unExit = await d.listen("pty:exit:" + id, () => {
      if (!d.isDisposed()) d.onExit();
    });
    if (d.isDisposed()) {
      unData();
      unExit();
      return;
    }
    d.keep(unData);
    d.keep(unExit);
    if (attach !== undefined) {
      try {
        await d.invoke("pty_attach", { id, cols: size.cols, rows: size.rows });
      } catch {
        // The session ended while there was no page to tell.
        if (!d.isDisposed()) d.onExit();
        return;
      }
    } else {
      const args: Record<string, unknown> = { cols: size.cols, rows: size.rows, id };
      if (d.shellId !== undefined) args.shellId = d.shellId;
      if (d.cwd !== undefined) args.cwd = d.cwd;
      await d.invoke("pty_create", args);
    }
    if (d.isDisposed()) {
      // Torn down while the host was starting it: nobody will ever close it otherwise.
      d.invoke("pty_close", { id }).catch(() => {});
      return;
    }
    d.started(id, size);
  } catch (e) {
    if (!d.isDisposed()) d.failed(errorText(e));
  }
}
