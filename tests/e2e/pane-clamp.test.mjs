// Output that cannot hold the page: every sequence with a count, given the largest count, still
// lets the cursor report after it through; and characters without ink keep the row in place.

import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import ts from "typescript";

import { appTest, repoRoot } from "./lib/app.mjs";
import { capturePixels } from "./lib/x11.mjs";
import { sleep } from "./lib/wait.mjs";
import { cellPoint, firstLivePane, panes, run, runHelper, waitUntil } from "./pane-lib.mjs";

const ESC = "\x1b";
const LARGEST = 2147483647;

/** The UI's table of counted sequences, loaded from its source. */
async function countedSequences() {
  const source = fs.readFileSync(path.join(repoRoot, "ui/pane/terminal/countLimits.ts"), "utf8");
  const js = ts.transpileModule(source, { compilerOptions: { module: ts.ModuleKind.ESNext, target: ts.ScriptTarget.ES2022 } }).outputText;
  return (await import(`data:text/javascript;base64,${Buffer.from(js).toString("base64")}`)).COUNTED_SEQUENCES;
}

appTest(
  "each counted sequence with the largest count is followed by a prompt cursor report",
  async (app) => {
    const { rows, cols } = await firstLivePane(app);
    const table = await countedSequences();
    // From inside a scroll region, where scrolling by a huge count held the page for minutes.
    const start = `${ESC}[3;${rows - 3}r${ESC}[5;5H`;
    const cases = [];
    for (const seq of table) {
      for (let index = 0; index < seq.counts.length; index++) {
        const params = seq.counts.map((_, i) => (i === index ? LARGEST : 2)).join(";");
        const send = `${start}${seq.name === "REP" ? "x" : ""}${ESC}[${seq.prefix ?? ""}${params}${seq.intermediates ?? ""}${seq.final}${ESC}[6n`;
        cases.push({ name: `${seq.name} #${index + 1}`, send, until: "R", wait: 30, after: `${ESC}[r${ESC}[2J${ESC}[H` });
      }
    }
    assert.ok(cases.length >= 27, `only ${cases.length} sequences in the table`);
    const answers = await runHelper(app, "ask_terminal.py", cases, 300000);
    const unanswered = cases
      .map((c, i) => [c.name, Buffer.from(answers[i], "hex").toString("utf8")])
      .filter(([, answer]) => {
        const m = /^\x1b\[(\d+);(\d+)R$/.exec(answer);
        return !m || Number(m[1]) > rows || Number(m[2]) > cols;
      });
    assert.deepEqual(unanswered, [], "sequences whose cursor report did not come back well-formed");
    await run(app, "clear; echo counted-done");
    await waitUntil(() => panes(app), (l) => l[0].lines.some((x) => x.startsWith("counted-done")), "the shell did not answer after the table");
  },
  { timeout: 420000 },
);

/** Per pixel column of a cell range in a row: whether anything is drawn there. */
function inkColumns(pixels, left, right, top, bottom, background) {
  const ink = [];
  for (let x = left; x < right; x++) {
    let any = false;
    for (let y = top; y < bottom && !any; y++) {
      const p = pixels.at(x, y);
      any = Math.abs(p[0] - background[0]) + Math.abs(p[1] - background[1]) + Math.abs(p[2] - background[2]) > 60;
    }
    ink.push(any ? 1 : 0);
  }
  return ink;
}

appTest(
  "soft hyphens and Hangul fillers are drawn as blank cells, keeping the rest of the row in place",
  async (app) => {
    const { leafId } = await firstLivePane(app);
    // Each pair: the text with the characters, and the same text with spaces in their cells.
    const pairs = [
      ["co\u00adop\u00aderate end", "co op erate end"],
      ["a\u3164b\u115fc\uffa0d end", "a  b  c d end"],
    ];
    const lines = pairs.flatMap(([withChars, withSpaces], i) => [`${withChars} =${i}A`, `${withSpaces} =${i}B`]);
    const printf = lines.map((l) => l.replace(/[^\x20-\x7e]/g, (c) => `\\u${c.charCodeAt(0).toString(16).padStart(4, "0")}`)).join("\\n");
    await run(app, `clear; printf '${printf}\\n'`);
    const rowWith = (pane, line) => {
      const i = pane.lines.findIndex((l) => l.trimEnd() === line);
      return i < 0 ? -1 : pane.firstLine + i - pane.viewportY;
    };
    const pane = (await waitUntil(() => panes(app), (l) => rowWith(l[0], lines.at(-1)) >= 0, "the rows were not drawn"))[0];
    await sleep(500);
    const pixels = capturePixels("root");
    for (const [i, [withChars]] of pairs.entries()) {
      const [a, b] = [rowWith(pane, lines[2 * i]), rowWith(pane, lines[2 * i + 1])];
      assert.ok(a >= 0 && b === a + 1, `rows of pair ${i}: ${a}, ${b}`);
      const cells = withChars.length + 2; // the wide fillers take one cell more than their length
      const region = async (row) => {
        const from = await cellPoint(app, leafId, row, 0, 0);
        const to = await cellPoint(app, leafId, row, cells, 0);
        const below = await cellPoint(app, leafId, row + 1, 0, 0);
        const half = Math.floor((below.y - from.y) / 2);
        return [from.x, to.x, from.y - half, from.y + half];
      };
      const [ra, rb] = [await region(a), await region(b)];
      const background = pixels.at(ra[0] + 1, ra[2] + 1);
      const inkA = inkColumns(pixels, ...ra, background);
      const inkB = inkColumns(pixels, ...rb, background);
      assert.ok(inkB.includes(1), `nothing drawn in row ${b}`);
      assert.equal(inkA.join(""), inkB.join(""), `pair ${i}: the row with the characters is drawn unlike the row with spaces`);
    }
  },
  { timeout: 120000 },
);
