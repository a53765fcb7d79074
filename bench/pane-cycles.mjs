// pane-cycles: opens and closes tabs, then splits, in one Torvo window, and prints the web
// process's PSS and anonymous memory at the start and after the cycles, each read once the page
// has been pushed to collect its garbage, with what the page still holds for panes.
// Run through bench/pane-cycles (it provides the display). Usage: node bench/pane-cycles.mjs [tabs] [splits]

import fs from "node:fs";

import { startApp } from "../tests/e2e/lib/app.mjs";
import { cyclePanes, held, pressGarbage } from "../tests/e2e/lib/paneCycles.mjs";
import { descendants } from "../tests/e2e/lib/processes.mjs";
import { firstLivePane } from "../tests/e2e/pane-lib.mjs";

const tabs = Number(process.argv[2] ?? 200);
const splits = Number(process.argv[3] ?? 50);

/** Pss and anonymous memory of one process, in MB. */
function rollup(pid) {
  const text = fs.readFileSync(`/proc/${pid}/smaps_rollup`, "utf8");
  const kb = (key) => Number(new RegExp(`^${key}:\\s+(\\d+) kB$`, "m").exec(text)?.[1] ?? 0);
  return { pss: kb("Pss") / 1024, anon: kb("Anonymous") / 1024 };
}

/** The web process's memory once the page has had reason and time to collect. */
async function settled(app, pid) {
  await pressGarbage(app, 8);
  await new Promise((r) => setTimeout(r, 5000));
  return rollup(pid);
}

const fmt = (m) => `PSS ${m.pss.toFixed(1)} MB, anonymous ${m.anon.toFixed(1)} MB`;

const app = await startApp();
try {
  await firstLivePane(app);
  const web = descendants(app.driverProcess.pid).find((p) => p.comm.startsWith("WebKitWebProc"))?.pid;
  if (!web) throw new Error("no web process found");
  const start = await settled(app, web);
  const heldStart = await held(app);
  console.log(`start: ${fmt(start)}`);
  const t0 = Date.now();
  await cyclePanes(app, "t", tabs);
  const afterTabs = await settled(app, web);
  console.log(`after ${tabs} tab cycles: ${fmt(afterTabs)} (${((Date.now() - t0) / 1000).toFixed(0)} s)`);
  await cyclePanes(app, "d", splits);
  const end = await settled(app, web);
  console.log(`after ${splits} split cycles: ${fmt(end)}`);
  console.log(`growth: PSS ${(end.pss - start.pss).toFixed(1)} MB, anonymous ${(end.anon - start.anon).toFixed(1)} MB`);
  console.log(`page holds at start: ${JSON.stringify(heldStart)}`);
  console.log(`page holds at end:   ${JSON.stringify(await held(app))}`);
} finally {
  await app.stop();
}
