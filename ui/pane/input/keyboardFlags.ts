// The progressive keyboard enhancement flags programs push, pop, set and query; a stack per screen.

/** Disambiguate escape codes: Escape, and keys with Ctrl or Alt, as CSI u. */
export const DISAMBIGUATE = 1;
/** Report repeat and release events. */
export const EVENT_TYPES = 2;
/** Report the shifted key beside the key. */
export const ALTERNATE_KEYS = 4;
/** Report every key, text keys too, as an escape code. */
export const ALL_KEYS = 8;
/** Report the text a key produces with its escape code. */
export const ASSOCIATED_TEXT = 16;
const KNOWN = DISAMBIGUATE | EVENT_TYPES | ALTERNATE_KEYS | ALL_KEYS | ASSOCIATED_TEXT;

/** Entries a screen's stack keeps; a push beyond drops the oldest, as a nesting program expects. */
export const STACK_DEPTH = 16;

export type Screen = "normal" | "alternate";

class FlagStack {
  /** Flags set while nothing was pushed; a pop that empties the stack clears them. */
  private base = 0;
  private readonly entries: number[] = [];

  get current(): number {
    return this.entries.length > 0 ? this.entries[this.entries.length - 1] : this.base;
  }

  push(flags: number): void {
    this.entries.push(flags & KNOWN);
    if (this.entries.length > STACK_DEPTH) this.entries.shift();
  }

  pop(count: number): void {
    this.entries.splice(Math.max(0, this.entries.length - count));
    if (this.entries.length === 0) this.base = 0;
  }

  set(flags: number, mode: number): void {
    const old = this.current;
    const f = flags & KNOWN;
    const next = mode === 2 ? old | f : mode === 3 ? old & ~f : f;
    if (this.entries.length > 0) this.entries[this.entries.length - 1] = next;
    else this.base = next;
  }

  clear(): void {
    this.entries.length = 0;
    this.base = 0;
  }
}

export class KeyboardFlags {
  private readonly stacks: Record<Screen, FlagStack> = { normal: new FlagStack(), alternate: new FlagStack() };

  /** The flags keys are encoded with on a screen. */
  flags(screen: Screen): number {
    return this.stacks[screen].current;
  }

  /** CSI > flags u. */
  push(screen: Screen, flags: number): void {
    this.stacks[screen].push(flags);
  }

  /** CSI < count u; a missing or zero count pops one. */
  pop(screen: Screen, count: number): void {
    this.stacks[screen].pop(Math.max(1, count));
  }

  /** CSI = flags ; mode u: 1 (or missing) sets, 2 adds, 3 removes the given flags; any other mode is ignored. */
  set(screen: Screen, flags: number, mode: number): void {
    if (mode < 1 || mode > 3) return;
    this.stacks[screen].set(flags, mode);
  }

  /** A fresh alternate screen starts with nothing pushed: a program that died there leaves nothing behind. */
  enteredAlternate(): void {
    this.stacks.alternate.clear();
  }

  /** A full reset (RIS) empties both stacks. */
  reset(): void {
    this.stacks.normal.clear();
    this.stacks.alternate.clear();
  }
}
