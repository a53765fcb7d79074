// Files dragged from another application onto the window: the page hears enter, over, drop
// and leave with the local paths and positions in physical pixels.

import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

import { appTest } from "./lib/app.mjs";
import { drag, dragSourceBinary } from "./lib/drag.mjs";
import { findWindows, windowGeometry, xdotool } from "./lib/x11.mjs";
import { waitFor } from "./lib/wait.mjs";

const dropEvents = async (app) => (await app.events()).filter((e) => e.event === "window:drag-drop").map((e) => e.payload);

appTest("dropped files reach the page as paths with a physical position", async (app) => {
  await app.ready();
  let ids = [];
  await waitFor(() => (ids = findWindows("Torvo")), (l) => l.length === 1, "the Torvo window");
  const win = windowGeometry(ids[0]);
  await app.record("window:drag-drop");

  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "torvo-drop-"));
  const files = [path.join(dir, "My File.txt"), path.join(dir, "a$b`c.txt")];
  for (const f of files) fs.writeFileSync(f, "x");
  const uris = files.map((f) => "file://" + f.split("/").map(encodeURIComponent).join("/"));

  // The source sits in the free space right of or below the window.
  const [screenW, screenH] = xdotool("getdisplaygeometry").split(" ").map(Number);
  const sx = Math.min(screenW - 170, win.x + win.width + 10), sy = screenH - 170;
  const source = spawn(dragSourceBinary(), [String(sx), String(sy), ...uris], { stdio: "ignore" });
  try {
    let sourceId = [];
    await waitFor(() => (sourceId = findWindows("drag-source")), (l) => l.length === 1, "the drag source window");
    const sg = windowGeometry(sourceId[0]);
    const from = { x: sg.x + 80, y: sg.y + 80 };

    const target = { x: win.x + 500, y: win.y + 300 };

    // Released over the window: enter, over..., drop; never a leave.
    await drag(from, target);
    const dropped = await waitFor(() => dropEvents(app), (l) => l.some((e) => e.type === "drop"), "a drop event");
    const kinds = dropped.map((e) => e.type);
    assert.equal(kinds[0], "enter", kinds.join(","));
    assert.ok(kinds.includes("over"), kinds.join(","));
    assert.ok(!kinds.includes("leave"), `a drop is not a leave: ${kinds.join(",")}`);
    assert.deepEqual(dropped[0].paths, files);
    const drop = dropped.find((e) => e.type === "drop");
    assert.deepEqual(drop.paths, files);
    assert.ok(Math.abs(drop.position.x - 500) <= 2 && Math.abs(drop.position.y - 300) <= 2, JSON.stringify(drop.position));

    // Over the window and back out to be released elsewhere: enter, over..., leave; no drop.
    const seen = dropped.length;
    await drag(from, target, from);
    const second = (await waitFor(() => dropEvents(app), (l) => l.slice(seen).some((e) => e.type === "leave"), "a leave event"))
      .slice(seen).map((e) => e.type);
    assert.equal(second[0], "enter", second.join(","));
    assert.ok(!second.includes("drop"), second.join(","));
  } finally {
    source.kill();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
