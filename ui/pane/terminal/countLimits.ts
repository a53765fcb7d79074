// Every control sequence that takes a count, and the most each count can change on the screen.
// The widget repeats its work once per unit of a count, so an untrusted file asking to scroll two
// thousand million lines held the page (every pane of the window) for minutes; the counts are cut
// to what the screen can show before any handler sees them.

import type { IDisposable } from "@xterm/xterm";
import type { WidgetInternals } from "./widgetInternals";

/**
 * What a count is measured against: screen lines, screen columns, or, for the repeat of the
 * preceding character, characters printed.
 */
export type CountUnit = "rows" | "cols" | "repeats";

export interface CountedSequence {
  /** The sequence's mnemonic. */
  name: string;
  prefix?: string;
  intermediates?: string;
  final: string;
  /** The unit of each parameter that is a count, in order; later parameters are left alone. */
  counts: readonly CountUnit[];
}

export const COUNTED_SEQUENCES: readonly CountedSequence[] = [
  { name: "ICH", final: "@", counts: ["cols"] },
  { name: "SL", intermediates: " ", final: "@", counts: ["cols"] },
  { name: "CUU", final: "A", counts: ["rows"] },
  { name: "SR", intermediates: " ", final: "A", counts: ["cols"] },
  { name: "CUD", final: "B", counts: ["rows"] },
  { name: "CUF", final: "C", counts: ["cols"] },
  { name: "CUB", final: "D", counts: ["cols"] },
  { name: "CNL", final: "E", counts: ["rows"] },
  { name: "CPL", final: "F", counts: ["rows"] },
  { name: "CHA", final: "G", counts: ["cols"] },
  { name: "CUP", final: "H", counts: ["rows", "cols"] },
  { name: "CHT", final: "I", counts: ["cols"] },
  { name: "IL", final: "L", counts: ["rows"] },
  { name: "DL", final: "M", counts: ["rows"] },
  { name: "DCH", final: "P", counts: ["cols"] },
  { name: "SU", final: "S", counts: ["rows"] },
  { name: "SD", final: "T", counts: ["rows"] },
  { name: "ECH", final: "X", counts: ["cols"] },
  { name: "CBT", final: "Z", counts: ["cols"] },
  { name: "HPA", final: "`", counts: ["cols"] },
  { name: "HPR", final: "a", counts: ["cols"] },
  { name: "REP", final: "b", counts: ["repeats"] },
  { name: "VPA", final: "d", counts: ["rows"] },
  { name: "VPR", final: "e", counts: ["rows"] },
  { name: "HVP", final: "f", counts: ["rows", "cols"] },
  { name: "DECIC", intermediates: "'", final: "}", counts: ["cols"] },
  { name: "DECDC", intermediates: "'", final: "~", counts: ["cols"] },
];

export interface ScreenSize {
  rows: number;
  cols: number;
  /** Cells the character that a repeat prints takes (1 or 2). */
  repeatWidth: number;
}

/**
 * The smallest count that leaves the screen and cursor as `n` would. Lines and columns: any count
 * past the screen's size blanks or moves as far as the screen allows. Repeats: once a screenful
 * is printed the screen only scrolls, and what it shows then depends on the count modulo the
 * characters a line holds; that remainder is kept so the cursor ends in the same column.
 */
export function limitedCount(unit: CountUnit, n: number, screen: ScreenSize): number {
  if (unit === "rows") return Math.min(n, screen.rows);
  if (unit === "cols") return Math.min(n, screen.cols);
  const screenful = screen.rows * screen.cols;
  if (n <= screenful) return n;
  const perLine = Math.max(1, Math.floor(screen.cols / Math.max(1, screen.repeatWidth)));
  return screenful + ((n - screenful) % perLine);
}

/** The widget's parameter store, borrowed by each handler: changed in place, every later handler sees the change. */
export interface ParamStore {
  params: Int32Array;
  length: number;
}

/** Width bits of the parser's packed character properties. */
const widthOf = (props: number) => (props >> 1) & 3;

/**
 * Registers, for each counted sequence, a handler that runs before every other one (the parser
 * calls the newest first), limits the counts in place and hands the sequence on. Install it after
 * the pane's own handlers for these sequences.
 */
export function installCountLimits(internals: WidgetInternals): IDisposable[] {
  const parser = internals.inputHandler._parser;
  if (typeof parser.registerCsiHandler !== "function") {
    console.error("[Torvo] count limits unavailable: unexpected widget layout");
    return [];
  }
  const screen = (): ScreenSize => ({
    rows: internals.bufferService.rows,
    cols: internals.bufferService.cols,
    repeatWidth: widthOf(parser.precedingJoinState) || 1,
  });
  return COUNTED_SEQUENCES.map(({ prefix, intermediates, final, counts }) =>
    parser.registerCsiHandler({ prefix, intermediates, final }, (p) => {
      const size = screen();
      for (let i = 0; i < counts.length && i < p.length; i++) {
        if (p.params[i] > 0) p.params[i] = limitedCount(counts[i], p.params[i], size);
      }
      return false;
    }),
  );
}
