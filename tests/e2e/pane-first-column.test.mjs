// A selection can start at the very left edge of column 0, in the leftmost pane and beside a separator.

import assert from "node:assert/strict";

import { appTest } from "./lib/app.mjs";
import { findWindows, getPrimary, windowGeometry } from "./lib/x11.mjs";
import { waitFor } from "./lib/wait.mjs";
import { cellPoint, ctrlShift, dragBetween, firstLivePane, hasLine, paneOf, panes, rowOf, run, waitUntil } from "./pane-lib.mjs";

/** Presses at the left edge of column 0 of the row showing `text` and drags to the end of column 4. */
async function dragFromFirstColumn(app, leafId, text) {
  const pane = paneOf(await panes(app), leafId);
  const row = rowOf(pane, text);
  assert.ok(row >= 0, `${text} is not on screen`);
  await dragBetween(await cellPoint(app, leafId, row, 0, 0), await cellPoint(app, leafId, row, 4, 0.9));
}

appTest("a drag from the left edge of column 0 selects from column 0, in the leftmost and in the right pane", async (app) => {
  const a = await firstLivePane(app);
  const [win] = findWindows("Torvo");
  const geometry = windowGeometry(win);

  await run(app, "echo ABCDE''FGHIJ");
  await waitUntil(() => panes(app), (l) => hasLine(l[0].lines, "ABCDEFGHIJ"), "no line to select");
  await dragFromFirstColumn(app, a.leafId, "ABCDEFGHIJ");
  await waitFor(getPrimary, (t) => t === "ABCDE", "the selection did not start at column 0 of the leftmost pane");
  assert.deepEqual(windowGeometry(win), geometry, "the press resized the window");

  await ctrlShift(app, "d");
  const two = await waitUntil(() => panes(app), (l) => l.length === 2 && l.every((p) => p.marks.length > 0), "no second pane");
  const b = two.find((p) => p.leafId !== a.leafId);
  await run(app, "echo VWXYZ''12345");
  await waitUntil(() => panes(app), (l) => hasLine(paneOf(l, b.leafId).lines, "VWXYZ12345"), "no line to select in the right pane");
  const layout = await app.exec(() => [...document.querySelectorAll("[data-leaf-slot]")].map((e) => Math.round(e.getBoundingClientRect().width)));
  await dragFromFirstColumn(app, b.leafId, "VWXYZ12345");
  await waitFor(getPrimary, (t) => t === "VWXYZ", "the selection did not start at column 0 of the right pane");
  const after = await app.exec(() => [...document.querySelectorAll("[data-leaf-slot]")].map((e) => Math.round(e.getBoundingClientRect().width)));
  assert.deepEqual(after, layout, "the press moved the separator");
});
