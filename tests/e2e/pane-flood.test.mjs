// A flood of output through a real pane: nothing is lost, and Ctrl+C still stops the program.

import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { Key } from "selenium-webdriver";

import { appTest } from "./lib/app.mjs";
import { descendants, residentBytes } from "./lib/processes.mjs";
import { firstLivePane, hasLine, panes, run, waitUntil } from "./pane-lib.mjs";

const LINE = " flood line with some padding to make it longer"; // 57 bytes with number and newline
// Just over 400 MiB: twice what a leak needs to stand out from the garbage a busy page holds
// between collections.
const LINES = 7_360_000;
const numbered = (n) => String(n).padStart(9, "0") + LINE;

/** Resident memory of the host and of the web view's process, sampled until `stop()`; the peaks. */
function sampleMemory(app) {
  const tree = descendants(app.driverProcess.pid);
  const host = tree.find((p) => p.comm === "torvo")?.pid;
  const web = tree.find((p) => p.comm.startsWith("WebKitWebProc"))?.pid;
  assert.ok(host && web, `the application's processes: ${JSON.stringify(tree)}`);
  const peaks = { host: residentBytes(host), web: residentBytes(web) };
  const start = { ...peaks };
  const timer = setInterval(() => {
    peaks.host = Math.max(peaks.host, residentBytes(host) ?? 0);
    peaks.web = Math.max(peaks.web, residentBytes(web) ?? 0);
  }, 250);
  return { start, peaks, stop: () => clearInterval(timer) };
}

const MiB = 1024 * 1024;

appTest(
  "all of a 400 MiB output reaches the terminal, in order, with memory bounded",
  async (app) => {
    await firstLivePane(app);
    const file = path.join(app.dirs.tmp, "flood.txt");
    execFileSync("sh", ["-c", `seq -f '%09.0f${LINE}' 1 ${LINES} > "$1"`, "sh", file]);
    assert.equal(fs.statSync(file).size, LINES * 57, "the file is written");

    const memory = sampleMemory(app);
    await run(app, `cat '${file}'; echo END`);
    await waitUntil(() => panes(app, 5), (l) => hasLine(l[0].lines, "END"), "the output never finished", 240000);
    memory.stop();

    const lines = (await panes(app, 2000))[0].lines;
    const end = lines.indexOf("END");
    const tail = lines.slice(end - 1500, end);
    tail.forEach((line, i) => assert.equal(line, numbered(LINES - 1500 + 1 + i), `line ${i} of the tail`));

    // Flow control keeps what waits between the shell and the widget to a few megabytes, and the
    // widget's scrollback is bounded: neither process may grow with the size of the output. The
    // web view's garbage comes and goes in hundreds of megabytes; a leak of the output added
    // over 900 here.
    const growth = (k) => (memory.peaks[k] - memory.start[k]) / MiB;
    console.log(`# memory growth over the flood: host ${growth("host").toFixed(1)} MiB, web view ${growth("web").toFixed(1)} MiB`);
    assert.ok(growth("host") < 64, `the host grew by ${growth("host").toFixed(1)} MiB`);
    assert.ok(growth("web") < 700, `the web view grew by ${growth("web").toFixed(1)} MiB`);
  },
  { timeout: 300000 },
);

/** Whether a `yes` process of this test's user is running. */
function yesRunning() {
  try {
    execFileSync("pgrep", ["-x", "yes"], { stdio: "ignore" });
    return true;
  } catch {
    return false;
  }
}

// The time it takes is printed, not asserted: a loaded test machine says nothing about speed.
appTest("Ctrl+C stops a program that floods the terminal", async (app) => {
  await firstLivePane(app);
  await run(app, "yes flood");
  await waitUntil(() => panes(app, 5), (l) => hasLine(l[0].lines, "flood"), "yes never started");
  await new Promise((r) => setTimeout(r, 2000));
  assert.ok(yesRunning(), "yes is running");
  // Timed from when the page sees the key: the automation's own delivery to a busy page is
  // no part of what a person's key press goes through.
  await app.exec(() => {
    window.addEventListener("keydown", (e) => {
      if (e.ctrlKey && e.key === "c") window.__ctrlCAt = Date.now();
    }, true);
  });
  const start = Date.now();
  await app.driver.actions().keyDown(Key.CONTROL).sendKeys("c").keyUp(Key.CONTROL).perform();
  while (yesRunning() && Date.now() - start < 10000) await new Promise((r) => setTimeout(r, 20));
  const died = Date.now();
  const pressed = await app.exec(() => window.__ctrlCAt);
  assert.ok(pressed, "the page never saw Ctrl+C");
  const stopped = died - pressed;
  assert.ok(!yesRunning(), `yes still runs ${stopped} ms after Ctrl+C`);
  // What was already produced drains, then the shell's prompt shows.
  await waitUntil(() => panes(app, 5), (l) => /[#$]\s*$/.test(l[0].lines.at(-1) ?? ""), "no prompt after Ctrl+C", 15000);
  console.log(`# yes stopped ${stopped} ms after Ctrl+C; prompt after ${Date.now() - pressed} ms`);
});
