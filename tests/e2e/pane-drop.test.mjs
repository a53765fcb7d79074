// Files dropped from another application are typed, quoted, into the pane under the pointer.

import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

import { appTest } from "./lib/app.mjs";
import { drag, dragSourceBinary } from "./lib/drag.mjs";
import { findWindows, windowGeometry, xdotool } from "./lib/x11.mjs";
import { waitFor } from "./lib/wait.mjs";
import { ctrlShift, firstLivePane, hasLine, paneOf, panes, type, waitUntil } from "./pane-lib.mjs";
import { Key } from "selenium-webdriver";

appTest("a drop types the quoted paths into the pane under the pointer, which the shell reads back", async (app) => {
  const a = await firstLivePane(app);
  await ctrlShift(app, "d");
  const two = await waitUntil(() => panes(app), (l) => l.length === 2 && l.every((p) => p.marks.length > 0), "no second pane");
  const b = two.find((p) => p.leafId !== a.leafId);
  // Focus goes back to the left pane; the drop on the right one must move it there.
  await app.exec((id) => document.querySelector(`[data-leaf-slot="${id}"] .xterm-screen`).dispatchEvent(new MouseEvent("mousedown", { bubbles: true })), a.leafId);

  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "torvo-pane-drop-"));
  const files = [path.join(dir, "My File.txt"), path.join(dir, "a$b`c.txt")];
  for (const f of files) fs.writeFileSync(f, "x");
  const uris = files.map((f) => "file://" + f.split("/").map(encodeURIComponent).join("/"));

  let ids = [];
  await waitFor(() => (ids = findWindows("Torvo")), (l) => l.length === 1, "the Torvo window");
  const win = windowGeometry(ids[0]);
  const [screenW, screenH] = xdotool("getdisplaygeometry").split(" ").map(Number);
  const source = spawn(dragSourceBinary(), [String(Math.min(screenW - 170, win.x + win.width + 10)), String(screenH - 170), ...uris], { stdio: "ignore" });
  try {
    let sourceId = [];
    await waitFor(() => (sourceId = findWindows("drag-source")), (l) => l.length === 1, "the drag source window");
    const sg = windowGeometry(sourceId[0]);
    // The right half of the window holds the second pane.
    await drag({ x: sg.x + 80, y: sg.y + 80 }, { x: win.x + Math.round(win.width * 0.75), y: win.y + Math.round(win.height / 2) });
    const quoted = '"' + files[0] + '" "' + files[1].replace(/[$`]/g, "\\$&") + '"';
    // The line may wrap in a narrow pane; the shell's read-back below checks the exact words.
    const squeeze = (t) => t.replace(/\s+/g, "");
    await waitUntil(() => panes(app), (l) => squeeze(paneOf(l, b.leafId).lines.join("")).includes(squeeze(quoted)), `the right pane did not get ${quoted}`);
    assert.ok(!paneOf(await panes(app), a.leafId).lines.some((x) => x.includes(dir)), "the left pane got the drop too");

    // The drop focused the pane: finish the line there and let the shell read the words back.
    await type(app, Key.HOME + "printf '<%s>\\n' " + Key.ENTER);
    await waitUntil(
      () => panes(app),
      (l) => files.every((f) => hasLine(paneOf(l, b.leafId).lines, `<${f}>`)),
      "the shell did not read the dropped paths literally",
    );
  } finally {
    source.kill();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
