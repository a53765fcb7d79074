// The quick-terminal preference reaches the host from the UI at start: on by default, off when stored off.

import assert from "node:assert/strict";

import { appTest } from "./lib/app.mjs";
import { firstLivePane } from "./pane-lib.mjs";
import { findWindows, xdotool } from "./lib/x11.mjs";
import { sleep } from "./lib/wait.mjs";

/** Focuses the main window and presses Ctrl+`; true if the window hid. Nothing here registers the shortcut. */
async function quickChordHides(app) {
  let ids = [];
  await app.driver.wait(async () => (ids = findWindows("Torvo")).length === 1, 10000, "no Torvo window");
  // The UI's start-up call may still be on its way: a few presses, each given a second.
  for (let i = 0; i < 3; i++) {
    xdotool("windowactivate", "--sync", ids[0]);
    xdotool("key", "ctrl+grave");
    for (let j = 0; j < 10; j++) {
      await sleep(100);
      if (findWindows("Torvo").length === 0) return true;
    }
  }
  return false;
}

appTest("the UI registers the quick-terminal shortcut at start and drops it when switched off", async (app) => {
  await app.ready();
  assert.ok(await quickChordHides(app), "Ctrl+` did not hide the window: the shortcut was not registered at start");
  xdotool("key", "ctrl+grave"); // bring it back

  // Switched off through the settings owner, as the settings panel does.
  await app.driver.wait(async () => findWindows("Torvo").length === 1, 5000, "the window did not come back");
  await app.exec(() => {
    const key = "torvo.settings";
    localStorage.setItem(key, JSON.stringify({ ...JSON.parse(localStorage.getItem(key)), quickTerminal: false }));
  });
  await app.driver.navigate().refresh();
  // The page sends its preferences as it first renders, before its pane asks for a session, and
  // the host takes page calls in order: once the pane has a prompt, the preference has arrived.
  await firstLivePane(app);
  assert.equal(await quickChordHides(app), false, "Ctrl+` still hides the window with the quick terminal off");
});
