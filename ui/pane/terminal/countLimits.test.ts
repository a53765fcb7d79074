// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import { Terminal } from "@xterm/xterm";
import { COUNTED_SEQUENCES, installCountLimits, type CountedSequence } from "./countLimits";
import { installTerminalProtocol } from "./terminalProtocol";
import { widgetInternals } from "./widgetInternals";

const ROWS = 8;
const COLS = 20;
const LARGEST = 2147483647;

/** A screen of distinct rows in several backgrounds, a region of rows 3-6, and a coloured erase. */
function fixture(cursor: string): string {
  let s = "";
  for (let r = 0; r < ROWS; r++) s += `\x1b[${r + 1};1H\x1b[${41 + (r % 3)}m` + String.fromCharCode(65 + r).repeat(COLS - 3) + "xyz";
  return s + `\x1b[3;6r${cursor}\x1b[44m`;
}
const FIXTURES = [
  ["inside the region", fixture("\x1b[4;5H")],
  ["below the region", fixture("\x1b[8;17H")],
] as const;

function widget(limited: boolean, full = false) {
  const term = new Terminal({ rows: ROWS, cols: COLS, allowProposedApi: true });
  if (full) installTerminalProtocol(term, {}, () => {});
  else if (limited) installCountLimits(widgetInternals(term)!);
  return term;
}

/** What the screen shows: text, backgrounds and wrapping of each row, and the cursor. */
function screenOf(term: Terminal): string[] {
  const buf = term.buffer.active;
  const rows: string[] = [];
  for (let y = 0; y < term.rows; y++) {
    const line = buf.getLine(buf.viewportY + y)!;
    let bgs = "";
    for (let x = 0; x < term.cols; x++) bgs += line.getCell(x)!.getBgColor().toString(36);
    rows.push(`${line.translateToString()}|${bgs}|${line.isWrapped ? "w" : ""}`);
  }
  rows.push(`cursor ${buf.cursorX},${buf.cursorY}`);
  return rows;
}

async function after(term: Terminal, ...chunks: string[]): Promise<string[]> {
  for (const chunk of chunks) await new Promise<void>((done) => term.write(chunk, done));
  return screenOf(term);
}

/** The sequence with `n` as its count at `index`, the other counts 2; a repeat follows a printed character. */
function sequence(seq: CountedSequence, index: number, n: number, printed = "Q"): string {
  const params = seq.counts.map((_, i) => (i === index ? n : 2)).join(";");
  return `${seq.name === "REP" ? printed : ""}\x1b[${seq.prefix ?? ""}${params}${seq.intermediates ?? ""}${seq.final}`;
}

const CASES = COUNTED_SEQUENCES.flatMap((seq) => seq.counts.map((unit, index) => ({ seq, unit, index, label: `${seq.name} #${index + 1}` })));

describe("count limits", () => {
  it("covers every sequence once", () => {
    const ids = COUNTED_SEQUENCES.map((s) => `${s.prefix ?? ""}${s.intermediates ?? ""}${s.final}`);
    expect(new Set(ids).size).toBe(ids.length);
  });

  it.each(CASES)("$label changes nothing for counts the screen can hold", async ({ seq, index, unit }) => {
    const size = unit === "rows" ? ROWS : COLS;
    const counts = unit === "repeats" ? [1, 7, COLS + 3, ROWS * COLS - 1, ROWS * COLS, ROWS * COLS + 5, 3 * ROWS * COLS + 11] : [0, 1, 2, size - 1, size, size + 1, 3 * size];
    for (const [where, setup] of FIXTURES) {
      for (const n of counts) {
        const want = await after(widget(false), setup, sequence(seq, index, n));
        expect(await after(widget(true), setup, sequence(seq, index, n)), `${where}, count ${n}`).toEqual(want);
      }
    }
  });

  it.each(CASES)("$label with the largest count draws what a screen-sized count draws", async ({ seq, index, unit }) => {
    // For repeats: a count well past a screenful with the same remainder per line.
    const far = 10 * ROWS * COLS;
    const sized = unit === "rows" ? ROWS : unit === "cols" ? COLS : far + ((LARGEST - far) % COLS);
    for (const [where, setup] of FIXTURES) {
      const want = await after(widget(false), setup, sequence(seq, index, sized));
      expect(await after(widget(true), setup, sequence(seq, index, LARGEST)), where).toEqual(want);
    }
  });

  it("repeats of a wide character keep their column", async () => {
    const far = 10 * ROWS * COLS;
    const rep = COUNTED_SEQUENCES.find((s) => s.name === "REP")!;
    const perLine = COLS / 2;
    for (const [where, setup] of FIXTURES) {
      const want = await after(widget(false), setup, sequence(rep, 0, far + ((LARGEST - far) % perLine), "漢"));
      expect(await after(widget(true), setup, sequence(rep, 0, LARGEST, "漢")), where).toEqual(want);
    }
  });

  it("holds with every fix of the pane installed, scroll down included", async () => {
    const term = widget(true, true);
    const replies: string[] = [];
    term.onData((d) => replies.push(d));
    const all = COUNTED_SEQUENCES.map((seq) => sequence(seq, 0, LARGEST)).join("");
    await after(term, FIXTURES[0][1], all, "\x1b[6n");
    expect(replies).toEqual([expect.stringMatching(/^\x1b\[\d+;\d+R$/)]);
  });
});
