// The title-bar watcher in the real application: it runs from start-up, and in a windowed run
// the UI never hears "titlebar-overlap" (only a macOS fullscreen title bar can cover the window).

import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";

import { appTest } from "./lib/app.mjs";
import { sleep } from "./lib/wait.mjs";

// The torvo process WebKitWebDriver started for this app: the `torvo` command replaced itself
// with the terminal host, which keeps the name torvo.
function torvoPid(app) {
  const children = execFileSync("pgrep", ["-P", String(app.driverProcess.pid)], { encoding: "utf8" })
    .split("\n")
    .filter(Boolean)
    .map(Number);
  const pid = children.find((p) => {
    try {
      return fs.readFileSync(`/proc/${p}/comm`, "utf8").trim() === "torvo";
    } catch {
      return false;
    }
  });
  assert.ok(pid, "no torvo process under WebKitWebDriver");
  return pid;
}

function threadNames(pid) {
  return fs.readdirSync(`/proc/${pid}/task`).map((tid) => {
    try {
      return fs.readFileSync(`/proc/${pid}/task/${tid}/comm`, "utf8").trim();
    } catch {
      return ""; // the thread ended while we looked
    }
  });
}

appTest("a windowed run never receives titlebar-overlap while the watcher polls", async (app) => {
  await app.ready();
  await app.record("titlebar-overlap");
  assert.ok(threadNames(torvoPid(app)).includes("titlebar-watch"), "the title-bar watcher is not running");
  // A dozen checks at the windowed interval of 250 ms.
  await sleep(3000);
  const overlaps = (await app.events()).filter((e) => e.event === "titlebar-overlap");
  assert.deepEqual(overlaps, []);
});
