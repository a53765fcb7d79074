// Text fields in the page keep the standard edit keys: select all, cut, copy, paste, undo, redo.

import assert from "node:assert/strict";

import { appTest } from "./lib/app.mjs";
import { firstLivePane } from "./pane-lib.mjs";
import { findWindows, getClipboard, xdotool } from "./lib/x11.mjs";
import { sleep, waitFor } from "./lib/wait.mjs";

const until = (read, ok, what) => waitFor(read, ok, what, 8000);

appTest("a text field keeps select all, cut, copy, paste, undo and redo", async (app) => {
  await app.ready();
  // The first pane takes the keyboard once its shell is live: the probe field comes after that.
  await firstLivePane(app);
  const [id] = await until(() => findWindows("Torvo"), (l) => l.length === 1, "the Torvo window");
  xdotool("windowactivate", id);
  await app.exec(() => {
    const input = document.createElement("input");
    input.id = "edit-probe";
    input.style.cssText = "position:fixed;left:20px;top:60px;width:400px;z-index:2147483647";
    document.body.appendChild(input);
    input.focus();
  });
  const value = () => app.exec(() => document.getElementById("edit-probe").value);
  await sleep(200);

  xdotool("type", "--delay", "20", "hello world");
  await until(value, (v) => v === "hello world", "typed text");
  xdotool("key", "ctrl+a", "ctrl+x");
  await until(value, (v) => v === "", "cut");
  await until(() => getClipboard(), (t) => t === "hello world", "the cut text on the clipboard");
  xdotool("key", "ctrl+v", "ctrl+v");
  await until(value, (v) => v === "hello worldhello world", "pasted twice");
  xdotool("key", "ctrl+z");
  await until(value, (v) => v === "hello world", "one paste undone");
  xdotool("key", "ctrl+y");
  await until(value, (v) => v === "hello worldhello world", "redone");
  xdotool("key", "ctrl+z");
  await until(value, (v) => v === "hello world", "undone again");
  xdotool("key", "ctrl+a", "ctrl+c", "End", "BackSpace");
  await until(value, (v) => v === "hello worl", "edited");
  assert.equal(getClipboard(), "hello world");
});
