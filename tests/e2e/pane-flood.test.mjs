// A flood of output through a real pane: nothing is lost, and Ctrl+C still stops the program.

import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { Key } from "selenium-webdriver";

import { appTest } from "./lib/app.mjs";
import { firstLivePane, hasLine, panes, run, waitUntil } from "./pane-lib.mjs";

appTest(
  "every line of a large output reaches the terminal, in order",
  async (app) => {
    await firstLivePane(app);
    // About 16 MiB of numbered lines; the widget's own limit would drop data without flow control.
    await run(app, "seq -f '%09g flood line with some padding to make it longer' 1 300000; echo END");
    const done = await waitUntil(() => panes(app, 2000), (l) => hasLine(l[0].lines, "END"), "the output never finished", 240000);
    const lines = done[0].lines;
    const end = lines.indexOf("END");
    const tail = lines.slice(end - 1500, end);
    tail.forEach((line, i) => {
      const want = String(300000 - 1500 + 1 + i).padStart(9, "0") + " flood line with some padding to make it longer";
      assert.equal(line, want, `line ${i} of the tail`);
    });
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
