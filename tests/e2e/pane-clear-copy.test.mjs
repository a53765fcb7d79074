// A cleared screen stays in the scrollback unless the clear also drops the scrollback, and a
// copied line keeps the tabs the program printed.

import assert from "node:assert/strict";
import { Key } from "selenium-webdriver";

import { appTest } from "./lib/app.mjs";
import { getClipboard, getPrimary } from "./lib/x11.mjs";
import { waitFor } from "./lib/wait.mjs";
import { dragSelect, firstLivePane, hasLine, paneOf, panes, rowOf, run, waitUntil } from "./pane-lib.mjs";

const ctrl = (app, key) => app.driver.actions().keyDown(Key.CONTROL).sendKeys(key).keyUp(Key.CONTROL).perform();

/** The numbers `from` to `to`, one a line, as `seq` prints them. */
const seqLines = (from, to) => Array.from({ length: to - from + 1 }, (_, i) => String(from + i));

/** Whether `want` appears in `lines` as a run of whole lines. */
function holdsRun(lines, want) {
  const at = lines.findIndex((l) => l.trimEnd() === want[0]);
  return at >= 0 && want.every((w, i) => (lines[at + i] ?? "").trimEnd() === w);
}

/** Waits for a screen whose top row holds the prompt after `marker`'s output went off screen. */
function clearedScreen(app, leafId, marker, what) {
  return waitUntil(
    () => panes(app, 1000),
    (l) => {
      const p = paneOf(l, leafId);
      return p.viewport.slice(1).every((x) => x.trim() === "") && p.viewport[0].trim() !== "" && !p.viewport.some((x) => x.includes(marker));
    },
    what,
  );
}

appTest("clear and Ctrl+L keep the screen in the scrollback; clear's scrollback erase still drops it", async (app) => {
  const { leafId } = await firstLivePane(app);

  await run(app, "seq 101 150; clear -x");
  let list = await clearedScreen(app, leafId, "150", "clear -x did not clear the screen");
  assert.ok(holdsRun(paneOf(list, leafId).lines, seqLines(101, 150)), "the cleared lines are not in the scrollback");

  // Ctrl+L is readline's clear-screen: home and erase, without the scrollback erase.
  await run(app, "seq 201 250");
  await waitUntil(() => panes(app, 1000), (l) => hasLine(paneOf(l, leafId).lines, "250"), "seq did not run");
  await ctrl(app, "l");
  list = await clearedScreen(app, leafId, "250", "Ctrl+L did not clear the screen");
  const lines = paneOf(list, leafId).lines;
  assert.ok(holdsRun(lines, seqLines(201, 250)), "Ctrl+L lost the screen");
  assert.ok(holdsRun(lines, seqLines(101, 150)), "Ctrl+L lost the older scrollback");

  // `clear` also sends the scrollback erase: everything before it goes, as before.
  await run(app, "clear");
  list = await clearedScreen(app, leafId, "clear", "clear did not clear the screen");
  const after = paneOf(list, leafId);
  assert.equal(after.baseY, 0, "clear left a scrollback");
  assert.ok(!after.lines.some((l) => /^(150|250)$/.test(l.trim())), "clear kept old lines");
});

appTest("copying a line with a printed tab puts the tab on the clipboard", async (app) => {
  const { leafId } = await firstLivePane(app);
  await run(app, "printf 'TAB\\tEND\\n'");
  const list = await waitUntil(() => panes(app), (l) => hasLine(paneOf(l, leafId).lines, "TAB     END"), "printf did not run");
  const row = rowOf(paneOf(list, leafId), "TAB     END");
  await dragSelect(app, leafId, row, 0, 10);
  await waitFor(getPrimary, (t) => t === "TAB\tEND", "the mouse selection lost the tab");
  await ctrl(app, "c");
  await waitFor(getClipboard, (t) => t === "TAB\tEND", "Ctrl+C lost the tab");
});
