// Keys typed as soon as the window shows, while its page is still starting, reach the shell whole
// and in order.

import assert from "node:assert/strict";
import { test } from "node:test";

import { startApp } from "./lib/app.mjs";
import { findWindows, xdotool } from "./lib/x11.mjs";
import { waitFor } from "./lib/wait.mjs";
import { firstLivePane, hasLine, panes, waitUntil } from "./pane-lib.mjs";

test("keys typed while the page starts reach the shell whole and in order", { timeout: 90000 }, async () => {
  // Types from the moment the window is on screen, while the driver session is still starting.
  const typing = (async () => {
    await waitFor(() => findWindows("Torvo"), (ids) => ids.length === 1, "the window", 30000, 10);
    xdotool("type", "--delay", "15", "echo early''keys one");
    xdotool("key", "Return");
    xdotool("type", "--delay", "15", "echo early''keys two");
    xdotool("key", "Return");
  })();
  const app = await startApp();
  try {
    await typing;
    await firstLivePane(app);
    const lines = await waitUntil(
      () => panes(app),
      (l) => hasLine(l[0].lines, "earlykeys two"),
      "the typed commands never ran",
      30000,
    ).then((l) => l[0].lines);
    // Whole: the command lines show every key from the first on; in order: one ran before two.
    assert.ok(lines.some((x) => x.endsWith("echo early''keys one")), JSON.stringify(lines));
    const [one, two] = ["earlykeys one", "earlykeys two"].map((t) => lines.findIndex((x) => x.trim() === t));
    assert.ok(one >= 0 && one < two, JSON.stringify(lines));
  } catch (err) {
    console.error(`# application output:\n${app.logTail()}`);
    throw err;
  } finally {
    await app.stop();
  }
});
