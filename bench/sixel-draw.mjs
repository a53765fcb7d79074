// sixel-draw: how long a pane takes to parse and draw a picture of about 4 MB of sixel data, timed
// in the pane from the first byte to the answer of a cursor request sent after the picture.
// Run through bench/sixel-draw (it provides the display). Usage: node bench/sixel-draw.mjs [rounds]

import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

import { startApp, repoRoot } from "../tests/e2e/lib/app.mjs";
import { firstLivePane, panes, run, waitUntil } from "../tests/e2e/pane-lib.mjs";
import { median } from "./terminalRuns.mjs";

const rounds = Number(process.argv[2] ?? 5);
const dir = fs.mkdtempSync(path.join(os.tmpdir(), "torvo-sixel-draw-"));

// Random colours in every pixel: sixel's run-length coding cannot shrink it, so it stays large.
const png = path.join(dir, "noise.png");
const six = path.join(dir, "noise.six");
execFileSync("convert", ["-seed", "7", "-size", "1000x880", "xc:", "+noise", "Random", png]);
fs.writeFileSync(six, execFileSync("img2sixel", [png], { maxBuffer: 64 << 20 }));
const mb = fs.statSync(six).size / 1e6;
console.log(`sixel picture: 1000x880, ${mb.toFixed(2)} MB`);

const app = await startApp({ env: { HOME: dir, XDG_DATA_HOME: path.join(dir, "data"), XDG_CONFIG_HOME: path.join(dir, "config") } });
try {
  await firstLivePane(app);
  const times = [];
  for (let i = 0; i < rounds; i++) {
    await run(app, `clear; python3 ${path.join(repoRoot, "bench/sixel_timer.py")} ${six}`);
    const lines = await waitUntil(
      () => panes(app, 60),
      (l) => l[0].lines.some((x) => /^sixel-(ms|error)/.test(x)),
      "the timer never reported",
      120000,
    );
    const line = lines[0].lines.find((x) => /^sixel-(ms|error)/.test(x)).trim();
    console.log(`round ${i + 1}: ${line}`);
    const ms = Number(/^sixel-ms (\d+)/.exec(line)?.[1]);
    if (Number.isFinite(ms)) times.push(ms);
  }
  console.log(`median ${median(times)} ms for ${mb.toFixed(2)} MB (target: under 1000 ms)`);
} finally {
  await app.stop();
}
