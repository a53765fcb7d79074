// Input from the widget to the session: batched, in order, one write in flight.

import { MAX_WRITE_UNITS } from "../constants";

export type WriteFn = (id: string, data: string) => Promise<unknown>;

/** The host's answer while the session's program reads nothing and its input queue is full. */
export const NOT_READING = "This program is not reading its input";

/** Ctrl+C as the widget sends it. */
const INTERRUPT = "\x03";

/**
 * A refused write is offered again after this long: the program may read meanwhile. Short enough
 * that input resumes soon after, long enough that a stuck pane costs next to nothing.
 */
export const RETRY_MS = 500;

export interface InputQueueOptions {
  /** The session's program stopped reading (true) or took input again (false); once per stall. */
  onStall?: (stalled: boolean) => void;
  maxUnits?: number;
}

export class InputQueue {
  private pending = "";
  private inFlight = false;
  private sessionId: string | null = null;
  private dead = false;
  private retry: ReturnType<typeof setTimeout> | null = null;
  private stalled = false;
  /** Counts interrupts, so a write refused after one knows its data was dropped. */
  private interrupts = 0;
  private readonly maxUnits: number;
  private readonly onStall: (stalled: boolean) => void;

  constructor(
    private readonly write: WriteFn,
    private readonly isDisposed: () => boolean,
    private readonly logError: (message: string, error: unknown) => void,
    options: InputQueueOptions = {},
  ) {
    this.maxUnits = options.maxUnits ?? MAX_WRITE_UNITS;
    this.onStall = options.onStall ?? (() => {});
  }

  /** Input is held until the session exists, then sent in one write. */
  setSession(id: string): void {
    this.sessionId = id;
    this.flush();
  }

  /** The session never started: input has nowhere to go, so it is not kept either. */
  abandon(): void {
    this.dead = true;
    this.pending = "";
    this.cancelRetry();
  }

  push(data: string): void {
    if (this.dead || data === "") return;
    if (data === INTERRUPT && this.sessionId !== null) {
      // Ctrl+C overtakes input the program has not taken: that is what the user wants stopped.
      // The host drops its own queue for it too; only a write already in flight goes first.
      this.interrupts++;
      this.pending = INTERRUPT;
      this.cancelRetry();
    } else {
      this.pending += data;
    }
    this.flush();
  }

  flush(): void {
    if (this.inFlight || this.retry !== null || this.sessionId === null || this.pending === "" || this.isDisposed())
      return;
    const data = takeChunk(this.pending, this.maxUnits);
    this.pending = this.pending.slice(data.length);
    this.inFlight = true;
    const interrupts = this.interrupts;
    this.write(this.sessionId, data)
      .then(
        () => this.setStalled(false),
        (e) => {
          if (e !== NOT_READING) {
            this.logError("[Torvo] pty_write failed:", e);
            return;
          }
          // Ctrl+C came meanwhile: it dropped this input and goes next, without waiting.
          if (interrupts !== this.interrupts) return;
          // Refused whole, so kept for later, in front of what came since.
          this.pending = data + this.pending;
          this.setStalled(true);
          this.retry = setTimeout(() => {
            this.retry = null;
            this.flush();
          }, RETRY_MS);
        },
      )
      .finally(() => {
        this.inFlight = false;
        this.flush();
      });
  }

  private setStalled(stalled: boolean): void {
    if (stalled === this.stalled || this.isDisposed()) return;
    this.stalled = stalled;
    this.onStall(stalled);
  }

  private cancelRetry(): void {
    if (this.retry === null) return;
    clearTimeout(this.retry);
    this.retry = null;
  }
}

/** The first `max` units of `text`, one fewer when that would split a surrogate pair. */
export function takeChunk(text: string, max: number): string {
  if (text.length <= max) return text;
  const last = text.charCodeAt(max - 1);
  return text.slice(0, last >= 0xd800 && last <= 0xdbff && max > 1 ? max - 1 : max);
}
