// The window frame with the real pointer: moving from the title bar, maximizing by double click,
// resizing from a corner, and the title bar's own Minimize and Close buttons.

import assert from "node:assert/strict";
import fs from "node:fs";

import { appTest } from "./lib/app.mjs";
import { findWindows, windowGeometry, xdotool } from "./lib/x11.mjs";
import { sleep, waitFor } from "./lib/wait.mjs";
import { clickAt, drag, mainWindow, screenPoint } from "./frame-lib.mjs";
import { firstLivePane, panes, run, waitUntil } from "./pane-lib.mjs";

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
  const maxButton = () => app.exec(() => document.querySelectorAll(".torvo-winbtn")[1].getAttribute("aria-label"));
  await waitFor(maxButton, (l) => l === "Restore", "the Maximize button offers Restore while maximized");
  const isRestored = (g) => g.width === moved.width && g.height === moved.height;
  await clickAt(await screenPoint(app, win, ".torvo-brand-mark"), { repeat: 2 });
  // The first press of a double click starts a window move; on a loaded machine the window manager
  // may still hold the pointer for it when the second press comes, and the page never sees it.
  await sleep(3000);
  if (!isRestored(windowGeometry(win))) await clickAt(await screenPoint(app, win, ".torvo-brand-mark"), { repeat: 2 });
  await waitFor(() => windowGeometry(win), isRestored, "restored");
  await waitFor(maxButton, (l) => l === "Maximize", "Maximize again once restored");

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

appTest("closing the window while sleep runs asks first, from the Close button and the window manager; Cancel keeps everything", async (app) => {
  const win = await mainWindow(app);
  await firstLivePane(app);
  await run(app, "sleep 100");
  await clickAt(await screenPoint(app, win, ".torvo-newtab"));
  await waitUntil(() => panes(app, 5), (l) => l.length === 2 && l.every((p) => p.sessionId), "a second, idle tab");
  const dialog = () => app.exec(() => {
    const d = document.querySelector(".torvo-dialog");
    return d ? { title: d.querySelector(".torvo-dialog-title").textContent, text: d.querySelector(".torvo-dialog-text").textContent,
      confirm: d.querySelector(".torvo-dialog-confirm").textContent } : null;
  });
  const asked = { title: "Close \u201cTorvo\u201d?", text: "sleep is still running and will be terminated.", confirm: "Close window" };

  await clickAt(await screenPoint(app, win, '.torvo-winbtn[aria-label="Close"]'));
  assert.deepEqual(await waitFor(dialog, (d) => d !== null, "the Close button asked"), asked);
  await clickAt(await screenPoint(app, win, ".torvo-dialog-cancel"));
  await waitFor(dialog, (d) => d === null, "Cancel closed the dialog");

  // The window manager's close (openbox's Alt+F4) asks the same; Escape cancels.
  xdotool("key", "alt+F4");
  assert.deepEqual(await waitFor(dialog, (d) => d !== null, "the window manager's close asked"), asked);
  xdotool("key", "Escape");
  await waitFor(dialog, (d) => d === null, "Escape closed the dialog");
  await sleep(500);
  assert.deepEqual(findWindows("Torvo"), [win], "the window stayed");
  const list = await panes(app, 5);
  assert.equal(list.length, 2, "both tabs' panes stayed");
  assert.ok(list.every((p) => p.sessionId), "their sessions stayed");

  // Once the program ends the window closes without asking.
  await clickAt(await screenPoint(app, win, ".torvo-tab"));
  await sleep(300);
  xdotool("key", "ctrl+c");
  await sleep(800);
  const [torvo] = fs.readFileSync(`/proc/${app.driverProcess.pid}/task/${app.driverProcess.pid}/children`, "utf8")
    .trim().split(/\s+/).map(Number);
  xdotool("key", "alt+F4");
  await waitFor(() => fs.existsSync(`/proc/${torvo}`) && !/\) Z/.test(fs.readFileSync(`/proc/${torvo}/stat`, "latin1")),
    (alive) => !alive, "the idle window closed at once", 20000);
}, { timeout: 120000 });
