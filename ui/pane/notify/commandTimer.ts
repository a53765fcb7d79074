// How long each command ran, from the shell's command-start and command-end reports (OSC 133 C and D).

export interface CommandEnd {
  ms: number;
  status: string | undefined;
}

export class CommandTimer {
  private started: number | null = null;

  /** One OSC 133 payload at `now`; a command's end answers how long it ran, anything else null. */
  report(payload: string, now: number): CommandEnd | null {
    const cut = payload.indexOf(";");
    const kind = cut < 0 ? payload : payload.slice(0, cut);
    if (kind === "C") {
      this.started = now;
      return null;
    }
    // A prompt without an end (the shell lost track, or a new one after Ctrl+C) starts afresh.
    if (kind === "A") {
      this.started = null;
      return null;
    }
    if (kind !== "D" || this.started === null) return null;
    const ms = now - this.started;
    this.started = null;
    const rest = cut < 0 ? undefined : payload.slice(cut + 1);
    // "D;status;key=value…": only the status counts.
    const status = rest === undefined ? undefined : rest.split(";")[0];
    return { ms, status };
  }
}
