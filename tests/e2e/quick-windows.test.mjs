// The quick terminal with several windows: Ctrl+` hides all of them while any one is focused and
// shows them all again with the one last focused in front and focused.

import assert from "node:assert/strict";

import { appTest } from "./lib/app.mjs";
import { findWindows, xdotool } from "./lib/x11.mjs";
import { sleep, waitFor } from "./lib/wait.mjs";

const until = (condition, what, timeoutMs = 5000) => waitFor(condition, Boolean, what, timeoutMs);

function activeWindow() {
  try {
    return xdotool("getactivewindow");
  } catch {
    return "";
  }
}

const sorted = (ids) => [...ids].sort();

appTest(
  "with three windows Ctrl+` hides all of them from any focused one and brings them back with that one focused",
  async (app) => {
    await app.ready();
    let first = [];
    await until(() => (first = findWindows("Torvo")).length === 1, "the first window is visible", 10000);
    for (let i = 0; i < 2; i++) assert.deepEqual(await app.invoke("new_window"), { ok: true, value: null });
    let all = [];
    await until(() => (all = findWindows("Torvo")).length === 3, "three windows are visible", 30000);
    assert.deepEqual(await app.invoke("set_quick_terminal", { enabled: true, dock: false }), { ok: true, value: null });

    // Not the oldest window, nor the newest: neither age rule would pick it.
    const middle = all.find((id) => id !== first[0] && id !== all[all.length - 1]) ?? all[1];
    for (const chosen of [middle, first[0]]) {
      xdotool("windowactivate", chosen);
      await until(() => activeWindow() === chosen, "the chosen window has the focus");

      xdotool("key", "ctrl+grave");
      await until(() => findWindows("Torvo").length === 0, "every window is hidden");
      await sleep(300);
      assert.equal(findWindows("Torvo").length, 0, "a window came back on its own");

      xdotool("key", "ctrl+grave");
      await until(() => findWindows("Torvo").length === 3 && activeWindow() === chosen, "all three shown, the chosen one focused");
      assert.deepEqual(sorted(findWindows("Torvo")), sorted(all));
      await sleep(300);
      assert.equal(activeWindow(), chosen, "another window took the focus afterwards");
    }
  },
  { timeout: 120000 },
);
