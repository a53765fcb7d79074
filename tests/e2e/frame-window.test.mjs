// The window frame with the real pointer: moving from the title bar, maximizing by double click,
// resizing from a corner, and the title bar's own Minimize and Close buttons.

import assert from "node:assert/strict";
import fs from "node:fs";

import { appTest } from "./lib/app.mjs";
import { findWindows, windowGeometry, xdotool } from "./lib/x11.mjs";
import { sleep, waitFor } from "./lib/wait.mjs";
import { clickAt, drag, mainWindow, screenPoint } from "./frame-lib.mjs";
import { firstLivePane } from "./pane-lib.mjs";

appTest("the title bar moves the window, its double click maximizes and restores, the corner resizes", async (app) => {
  const win = await mainWindow(app);
  const start = windowGeometry(win);

  // Drag from the spacer between the tabs and the Settings button.
  const from = await screenPoint(app, win, ".torvo-titlebar-spacer");
  await drag(from, { x: from.x + 120, y: from.y + 70 });
  // On a loaded machine the press may reach the page only after the pointer was released, and the
  // window manager then refuses the move; a second drag is what a person would do.
  if (windowGeometry(win).x === start.x) {
    await sleep(500);
    if (windowGeometry(win).x === start.x) await drag(from, { x: from.x + 120, y: from.y + 70 });
  }
  const moved = await waitFor(() => windowGeometry(win), (g) => g.x === start.x + 120 && g.y === start.y + 70,
    "the window moved by the drag distance");
  assert.deepEqual([moved.width, moved.height], [start.width, start.height]);

  // The brand is a drag region too: a double click there maximizes, another restores.
  const [screenWidth] = xdotool("getdisplaygeometry").split(" ").map(Number);
  await clickAt(await screenPoint(app, win, ".torvo-brand-mark"), { repeat: 2 });
  await waitFor(() => windowGeometry(win), (g) => g.width === screenWidth, "maximized by the double click");
  const isRestored = (g) => g.width === moved.width && g.height === moved.height;
  await clickAt(await screenPoint(app, win, ".torvo-brand-mark"), { repeat: 2 });
  // The first press of a double click starts a window move; on a loaded machine the window manager
  // may still hold the pointer for it when the second press comes, and the page never sees it.
  await sleep(3000);
  if (!isRestored(windowGeometry(win))) await clickAt(await screenPoint(app, win, ".torvo-brand-mark"), { repeat: 2 });
  await waitFor(() => windowGeometry(win), isRestored, "restored");

  // The bottom-right corner resizes both ways.
  const g = windowGeometry(win);
  const corner = { x: g.x + g.width - 2, y: g.y + g.height - 2 };
  await drag(corner, { x: corner.x + 100, y: corner.y + 60 });
  await waitFor(() => windowGeometry(win), (n) => n.width === g.width + 100 && n.height === g.height + 60,
    "the corner drag resized the window");
});

appTest("Minimize iconifies the window and Close ends the application when nothing runs", async (app) => {
  const win = await mainWindow(app);
  assert.deepEqual(
    await app.exec(() => [...document.querySelectorAll(".torvo-winbtn")].map((b) => [b.getAttribute("aria-label"), b.title])),
    [["Minimize", "Minimize"], ["Maximize", "Maximize"], ["Enter Full Screen", "Enter Full Screen (F11)"], ["Close", "Close"]],
  );
  await clickAt(await screenPoint(app, win, '.torvo-winbtn[aria-label="Minimize"]'));
  await waitFor(() => findWindows("Torvo"), (l) => !l.includes(win), "minimized");
  xdotool("windowactivate", win);
  await waitFor(() => findWindows("Torvo"), (l) => l.includes(win), "shown again");

  const [torvo] = fs.readFileSync(`/proc/${app.driverProcess.pid}/task/${app.driverProcess.pid}/children`, "utf8")
    .trim().split(/\s+/).map(Number);
  assert.ok(torvo, "the application process was not found");
  await clickAt(await screenPoint(app, win, '.torvo-winbtn[aria-label="Close"]'));
  await waitFor(() => fs.existsSync(`/proc/${torvo}`) && !/\) Z/.test(fs.readFileSync(`/proc/${torvo}/stat`, "latin1")),
    (alive) => !alive, "the application ended", 20000);
});

appTest("in zen mode a drag on the strip at the top moves the window without resizing it", async (app) => {
  const win = await mainWindow(app);
  await firstLivePane(app);
  xdotool("key", "ctrl+shift+z");
  await waitFor(() => app.exec(() => document.querySelector(".torvo-titlebar") === null), (v) => v, "zen mode on");
  const start = windowGeometry(win);
  const from = await screenPoint(app, win, ".torvo-zen-strip", 0.5, 0.5);
  await drag(from, { x: from.x + 90, y: from.y + 60 });
  if (windowGeometry(win).x === start.x) {
    await sleep(500); // see the title-bar drag above: a loaded machine may lose the first press
    if (windowGeometry(win).x === start.x) await drag(from, { x: from.x + 90, y: from.y + 60 });
  }
  const moved = await waitFor(() => windowGeometry(win), (g) => g.x === start.x + 90 && g.y === start.y + 60,
    "the window moved by the drag distance");
  assert.deepEqual([moved.width, moved.height], [start.width, start.height], "the strip resized the window");
});
