// Input from the widget to the session: batched, in order, one write in flight.

import { MAX_WRITE_UNITS } from "../constants";

export type WriteFn = (id: string, data: string) => Promise<unknown>;

export class InputQueue {
  private pending = "";
  private inFlight = false;
  private sessionId: string | null = null;
  private dead = false;

  constructor(
    private readonly write: WriteFn,
    private readonly isDisposed: () => boolean,
    private readonly logError: (message: string, error: unknown) => void,
    private readonly maxUnits = MAX_WRITE_UNITS,
  ) {}

  /** Input is held until the session exists, then sent in one write. */
  setSession(id: string): void {
    this.sessionId = id;
    this.flush();
  }

  /** The session never started: input has nowhere to go, so it is not kept either. */
  abandon(): void {
    this.dead = true;
    this.pending = "";
  }

  push(data: string): void {
    if (this.dead || data === "") return;
    this.pending += data;
    this.flush();
  }

  flush(): void {
    if (this.inFlight || this.sessionId === null || this.pending === "" || this.isDisposed()) return;
    const data = takeChunk(this.pending, this.maxUnits);
    this.pending = this.pending.slice(data.length);
    this.inFlight = true;
    this.write(this.sessionId, data)
      .catch((e) => this.logError("[Torvo] pty_write failed:", e))
      .finally(() => {
        this.inFlight = false;
        this.flush();
      });
  }
}

/** The first `max` units of `text`, one fewer when that would split a surrogate pair. */
export function takeChunk(text: string, max: number): string {
  if (text.length <= max) return text;
  const last = text.charCodeAt(max - 1);
  return text.slice(0, last >= 0xd800 && last <= 0xdbff && max > 1 ? max - 1 : max);
}
