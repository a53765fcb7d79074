// Splitting until there is no room: splits that would leave a pane too small to use are refused
// with a notice, every pane keeps a usable size, and the window stays responsive.

import assert from "node:assert/strict";

import { appTest } from "./lib/app.mjs";
import { waitFor } from "./lib/wait.mjs";
import { ctrlShift, firstLivePane, hasLine, panes, run, waitUntil } from "./pane-lib.mjs";

appTest("eight splits to the right stop at the smallest usable pane, with a notice, and the pane still answers", async (app) => {
  await firstLivePane(app);
  let noticed = false;
  for (let i = 0; i < 8; i++) {
    await ctrlShift(app, "d");
    const notice = await app.exec(() => document.querySelector(".torvo-notice")?.textContent ?? null);
    if (notice) {
      assert.equal(notice, "No room to split this pane");
      noticed = true;
    }
  }
  assert.ok(noticed, "a refused split showed its notice");
  const list = await waitUntil(() => panes(app, 5), (l) => l.every((p) => p.sessionId), "every pane has its shell", 60000);
  assert.ok(list.length >= 2 && list.length < 9, `some splits were made and some refused: ${list.length} panes`);
  for (const p of list) assert.ok(p.cols >= 12 && p.rows >= 4, `a pane of ${p.cols}x${p.rows}`);

  // The newest pane answers at once (no busy page in between).
  await run(app, "echo answer-$((40+2))");
  await waitUntil(() => panes(app), (l) => l.some((p) => hasLine(p.lines, "answer-42")), "the pane answers", 10000);
  await waitFor(() => app.exec(() => document.querySelector(".torvo-notice") === null), (gone) => gone, "the notice goes away", 10000);
});
