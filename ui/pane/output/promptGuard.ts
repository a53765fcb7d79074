// A prompt that starts while a full-screen program's screen is still up means the program
// died without restoring the terminal: leave its screen before the prompt is drawn.
//
// Handlers of the widget cannot change the screen themselves, so every prompt-start mark
// (OSC 133 A) in the session's output gets a guard written in front of it, and so does
// every command-end mark (OSC 133 D), which the shell sends just before the prompt: the
// killed program's exit status then reaches the marks on the normal screen. The guard is the sequences
// that show the cursor, leave the alternate screen and turn mouse reporting off. Hooks on
// the widget's parser let the guard through only when the alternate screen is active at
// that very point of the output; at an ordinary prompt it does nothing at all.

import type { IDisposable } from "@xterm/xterm";

/** Marks the guard's own mode sequences; no terminal defines this private mode. */
const GUARD_TAG = 7133;

/** Mouse reporting and encodings, as the mouse-report filter turns them off. */
const MOUSE_MODES = [1000, 1001, 1002, 1003, 1004, 1005, 1006, 1015, 1016];

/**
 * Cursor shown (tagged, decides), the alternate screen left exactly as a program leaves it
 * (so the saved cursor comes back and the pane's history of full-screen programs sees it),
 * then mouse reporting off (tagged).
 */
export const PROMPT_GUARD = `\x1B[?25;${GUARD_TAG}h\x1B[?1049l\x1B[?${MOUSE_MODES.join(";")};${GUARD_TAG}l`;
const GUARD_BYTES = new TextEncoder().encode(PROMPT_GUARD);

/** ESC ] 1 3 3 ; and then the kind: A (prompt start) or D (command end). */
const MARK = [0x1b, 0x5d, 0x31, 0x33, 0x33, 0x3b];
const GUARDED_KINDS = [0x41, 0x44];
const ESC = 0x1b;
const BEL = 0x07;
const SEMICOLON = 0x3b;

export type Chunk = string | Uint8Array;

function codeAt(c: Chunk, i: number): number {
  return typeof c === "string" ? c.charCodeAt(i) : c[i];
}

// Only a carried mark prefix (plain ASCII) ever meets a chunk of the other kind.
function concat(a: Chunk, b: Chunk): Chunk {
  if (typeof b === "string") return (typeof a === "string" ? a : String.fromCharCode(...a)) + b;
  const head = typeof a === "string" ? Uint8Array.from(a, (ch) => ch.charCodeAt(0)) : a;
  const out = new Uint8Array(head.length + b.length);
  out.set(head);
  out.set(b, head.length);
  return out;
}

/** Where guards go in `c`, and how much of it can be written now (the rest may be a cut mark). */
export function findPromptMarks(c: Chunk): { at: number[]; keep: number } {
  const at: number[] = [];
  const len = c.length;
  for (let i = typeof c === "string" ? c.indexOf("\x1B") : c.indexOf(ESC); i >= 0; ) {
    let k = 1;
    while (k < MARK.length && i + k < len && codeAt(c, i + k) === MARK[k]) k++;
    if (k === MARK.length && i + k < len && GUARDED_KINDS.includes(codeAt(c, i + k))) k++;
    // A mark cut by the end of the chunk, or one whose kind is not yet known to end there.
    if (i + k === len) return { at, keep: i };
    if (k === MARK.length + 1) {
      const next = codeAt(c, i + k);
      if (next === BEL || next === ESC || next === SEMICOLON) at.push(i);
    }
    i = typeof c === "string" ? c.indexOf("\x1B", i + 1) : c.indexOf(ESC, i + 1);
  }
  return { at, keep: len };
}

function withGuards(c: Chunk, at: number[], keep: number): Chunk {
  if (typeof c === "string") {
    let out = "";
    let from = 0;
    for (const i of at) {
      out += c.slice(from, i) + PROMPT_GUARD;
      from = i;
    }
    return out + c.slice(from, keep);
  }
  const out = new Uint8Array(keep + at.length * GUARD_BYTES.length);
  let from = 0;
  let to = 0;
  for (const i of at) {
    out.set(c.subarray(from, i), to);
    to += i - from;
    out.set(GUARD_BYTES, to);
    to += GUARD_BYTES.length;
    from = i;
  }
  out.set(c.subarray(from, keep), to);
  return out;
}

/**
 * Puts the guard in front of every prompt-start and command-end mark of one session's
 * output, chunk by chunk. A mark cut by the end of a chunk is held back (at most a few bytes of an escape
 * sequence, which draw nothing) and completed by the next chunk.
 */
export class PromptMarkGuard {
  private carry: Chunk = "";

  pass(chunk: string): string;
  pass(chunk: Uint8Array): Uint8Array;
  pass(chunk: Chunk): Chunk {
    const c = this.carry.length > 0 ? concat(this.carry, chunk) : chunk;
    const { at, keep } = findPromptMarks(c);
    this.carry = keep < c.length ? c.slice(keep) : "";
    if (at.length === 0) return keep === c.length ? c : c.slice(0, keep);
    return withGuards(c, at, keep);
  }
}

type ModeParams = (number | number[])[];

/**
 * Decides the guard's sequences as the widget parses them: through when the alternate
 * screen is active, swallowed when it is not. Other mode changes are never touched.
 */
export class GuardGate {
  private leaving = false;
  private armed = false;

  constructor(private readonly alternateActive: () => boolean) {}

  /** A DEC private mode set; true swallows it. */
  onSet(params: ModeParams): boolean {
    if (!params.includes(GUARD_TAG)) return false;
    this.leaving = this.alternateActive();
    this.armed = true;
    return !this.leaving;
  }

  /** A DEC private mode reset; true swallows it. */
  onReset(params: ModeParams): boolean {
    if (this.armed && params.length === 1 && params[0] === 1049) {
      this.armed = false;
      return !this.leaving;
    }
    if (!params.includes(GUARD_TAG)) return false;
    this.armed = false;
    return !this.leaving;
  }
}

/** What the gate needs of the widget's parser. */
export interface ModeHookParser {
  registerCsiHandler(id: { prefix?: string; final: string }, handler: (params: ModeParams) => boolean): IDisposable;
}

/** Hooks the gate into the widget's parser; dispose both with the widget. */
export function installGuardGate(parser: ModeHookParser, alternateActive: () => boolean): IDisposable[] {
  const gate = new GuardGate(alternateActive);
  return [
    parser.registerCsiHandler({ prefix: "?", final: "h" }, (p) => gate.onSet(p)),
    parser.registerCsiHandler({ prefix: "?", final: "l" }, (p) => gate.onReset(p)),
  ];
}
