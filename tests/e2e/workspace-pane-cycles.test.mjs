// Closed panes leave nothing behind: after tabs and splits are opened and closed, the page holds
// exactly what it held before (host subscriptions, intervals, probes, elements) and the closed
// panes' widgets become garbage.

import assert from "node:assert/strict";

import { appTest } from "./lib/app.mjs";
import { cyclePanes, held, pressGarbage } from "./lib/paneCycles.mjs";
import { firstLivePane, waitUntil } from "./pane-lib.mjs";

appTest(
  "opening and closing tabs and splits gives back everything the closed panes held",
  async (app) => {
    await firstLivePane(app);
    // One of each first: what the page makes once, on first use, is not held per pane.
    await cyclePanes(app, "t", 1);
    await cyclePanes(app, "d", 1);
    // A call still in flight at that moment (a title or directory query) is not held by a pane.
    const before = await waitUntil(() => held(app), (h) => h.pending === 0, "host calls still pending at the start", 10000);

    await cyclePanes(app, "t", 12);
    await cyclePanes(app, "d", 8);

    // Subscriptions and calls of a closed pane end with its teardown, not later.
    const after = await waitUntil(() => held(app), (h) => h.pending === 0, "host calls still pending", 10000);
    const { widgetsAlive: _a, ...kept } = after;
    const { widgetsAlive: _b, ...start } = before;
    assert.deepEqual(kept, start);

    // 23 widgets were made; all but the open pane's must be collectable.
    let alive = after.widgetsAlive;
    for (let i = 0; i < 6 && alive > 2; i++) {
      await pressGarbage(app);
      alive = (await held(app)).widgetsAlive;
    }
    assert.ok(alive <= 3, `${alive} pane widgets still alive after 22 panes closed`);
  },
  { timeout: 240000 },
);
