// Garbage and size at the terminal: random bytes, a 1 MB line and a million short lines leave the
// application running and the pane usable.

import assert from "node:assert/strict";
import { Key } from "selenium-webdriver";

import { appTest } from "./lib/app.mjs";
import { descendants } from "./lib/processes.mjs";
import { waitFor } from "./lib/wait.mjs";
import { ctrlShift, firstLivePane, hasLine, panes, run, waitUntil } from "./pane-lib.mjs";

/** Whether the application runs a program named `name` (in a pane's shell). */
function running(app, name) {
  return descendants(app.driverProcess.pid).some((p) => p.comm === name);
}

/** The panes, or null while the page is too busy to answer within the script time limit. */
const panesWhenFree = (app, lines) => panes(app, lines).catch(() => null);

/** Proves the pane works: a fresh command line's output shows up as its own line. */
async function expectUsable(app, tag) {
  // Clears whatever the terminal answered into the command line while the garbage was shown.
  await app.driver.actions().keyDown(Key.CONTROL).sendKeys("c").keyUp(Key.CONTROL).perform();
  await run(app, `echo ${tag}-$((20+22))`);
  // The answer may land on a row the garbage filled, so only its start is looked at.
  const answered = (l) => l && l[0].lines.some((x) => x.startsWith(`${tag}-42`));
  await waitUntil(() => panesWhenFree(app, 30), answered, `the pane is not usable after ${tag}`, 120000);
  const shells = await app.invoke("list_shells");
  assert.ok(shells.ok, "the host still answers");
}

appTest(
  "10 s of random bytes, then the reset chord, leave the pane usable",
  async (app) => {
    await firstLivePane(app);
    await run(app, "timeout 10 head -c 20M /dev/urandom");
    await waitFor(() => running(app, "head"), (r) => r, "the random bytes never started", 30000);
    await waitFor(() => running(app, "head"), (r) => !r, "the random bytes never ended", 60000, 500);
    // The page parses what is still queued for it, then the chord resets what the bytes changed:
    // the alternate screen, mouse modes, character sets and attributes.
    await waitUntil(() => panesWhenFree(app, 5), (l) => l !== null, "the page never caught up", 240000);
    await ctrlShift(app, "r");
    await waitUntil(() => panesWhenFree(app, 5), (l) => l && l[0].buffer === "normal", "the reset did not bring back the normal screen", 60000);
    await expectUsable(app, "RANDOM");
  },
  { timeout: 420000 },
);

appTest(
  "a line of 1 MB and a million short lines scroll through without a crash",
  async (app) => {
    await firstLivePane(app);
    await run(app, "head -c 1048576 /dev/zero | tr '\\0' x; echo; echo LONG-DONE");
    await waitUntil(() => panes(app, 5), (l) => hasLine(l[0].lines, "LONG-DONE"), "the 1 MB line never finished", 120000);
    await run(app, "seq 1 1000000; echo SEQ-DONE");
    const lines = await waitUntil(() => panes(app, 5), (l) => hasLine(l[0].lines, "SEQ-DONE"), "the million lines never finished", 240000);
    assert.ok(hasLine(lines[0].lines, "1000000"), `the last of the lines is shown: ${JSON.stringify(lines[0].lines)}`);
    await expectUsable(app, "LINES");
  },
  { timeout: 300000 },
);
