// Restarting the display under a user who keeps typing: keys typed while the web process is gone
// and the page comes back reach the focused pane's program whole and in order, once; and when the
// process dies again too soon, the plain page in its place restarts the display or closes the
// window, from the keyboard.
//
// WebDriver's session ends with the web process it drove, so after the kill everything is seen
// through real keys, the screen, and the files and processes the sessions leave.

import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { test } from "node:test";

import { appTest, startApp } from "./lib/app.mjs";
import { mainWindow } from "./frame-lib.mjs";
import { descendants } from "./lib/processes.mjs";
import { capturePixels, findWindows, windowGeometry, xdotool } from "./lib/x11.mjs";
import { sleep, waitFor } from "./lib/wait.mjs";
import { ctrlShift, firstLivePane, panes, run, waitUntil } from "./pane-lib.mjs";

const processes = (app) => descendants(app.driverProcess.pid);
const webProcess = (app) => processes(app).find((p) => p.comm.startsWith("WebKitWebProc"))?.pid;
const sessionPids = (app) =>
  processes(app).filter((p) => p.comm === "bash" || p.comm === "cat").map((p) => `${p.comm}:${p.pid}`).sort();
const readText = (file) => (fs.existsSync(file) ? fs.readFileSync(file, "utf8") : "");

// Digits, both cases and blanks: a dropped, doubled or swapped key shows.
const LINE = "0123456789 ABCDEFGHIJ klmnopqrst";

/** Starts `cat > file` in the focused pane and waits until it reads. */
async function catInto(app, file) {
  await run(app, `cat > ${file}`);
  await waitFor(() => processes(app).some((p) => p.comm === "cat"), (ok) => ok, "cat never started");
}

async function killWebProcess(app) {
  const pid = webProcess(app);
  assert.ok(pid, "the web view's process");
  process.kill(pid, "SIGKILL");
  return pid;
}

/** Waits until the window shows the plain page of a display that stopped (its background). */
async function waitForGaveUp(win) {
  const g = windowGeometry(win);
  await waitFor(() => capturePixels("root").at(g.x + Math.round(g.width / 2), g.y + Math.round(g.height / 2)),
    (p) => p[0] === 0x1e && p[1] === 0x1e && p[2] === 0x1e, "the window never showed that the display stopped", 20000);
}

// When the keys start after the kill, and how far apart they come. Not at once: keys typed before
// the host hears of the death (some tens of milliseconds) went to the dead process.
const trials = [
  { afterMs: 100, keyMs: 25 },
  { afterMs: 250, keyMs: 25 },
  { afterMs: 700, keyMs: 25 },
  { afterMs: 1500, keyMs: 25 },
  { afterMs: 100, keyMs: 100 },
  { afterMs: 1000, keyMs: 100 },
];

test("keys typed while the display restarts reach the focused pane's program whole, in order and once", { timeout: 400000 }, async () => {
  const results = [];
  for (const { afterMs, keyMs } of trials) {
    // A fresh window each time: a second death this soon would not be restarted.
    const app = await startApp();
    try {
      const win = await mainWindow(app);
      await firstLivePane(app);
      // Two panes: the focused one is the second, so keys must not go to the first pane attached.
      await ctrlShift(app, "d");
      await waitUntil(() => panes(app, 20), (l) => l.length === 2 && l.every((p) => p.sessionId && p.lines.some((x) => x.trim())),
        "the second pane's prompt");
      const file = path.join(app.dirs.tmp, "typed.txt");
      await catInto(app, file);
      xdotool("windowactivate", "--sync", win);

      const killedAt = Date.now();
      const killed = await killWebProcess(app);
      await sleep(afterMs);
      xdotool("type", "--delay", String(keyMs), LINE + "\n");
      await waitFor(() => readText(file), (t) => t.includes("\n"), `the line never arrived (${afterMs}/${keyMs} ms)`, 20000)
        .catch(() => {});
      await waitFor(() => webProcess(app), (pid) => pid && pid !== killed, "a new web process", 20000);
      // Held keys are let go at the latest some seconds after the restart: none may come late.
      await sleep(Math.max(0, killedAt + 11000 - Date.now()));
      const first = readText(file);
      xdotool("type", "--delay", "25", "later\n");
      await waitFor(() => readText(file), (t) => t.endsWith("later\n"), "keys typed later never arrived", 10000).catch(() => {});
      results.push({ afterMs, keyMs, first, all: readText(file) });
    } finally {
      await app.stop();
    }
  }
  const wrong = results.filter((r) => r.first !== LINE + "\n" || r.all !== LINE + "\nlater\n");
  assert.deepEqual(wrong, [], "cat did not read exactly what was typed");
});

appTest("after a second death the plain page restarts the display or closes the window, from the keyboard", async (app) => {
  const win = await mainWindow(app);
  await firstLivePane(app);
  const file = path.join(app.dirs.tmp, "typed.txt");
  await catInto(app, file);
  const before = sessionPids(app);

  const first = await killWebProcess(app);
  await waitFor(() => webProcess(app), (pid) => pid && pid !== first, "a new web process", 20000);
  await sleep(1000);
  await killWebProcess(app);
  await waitForGaveUp(win);

  // Enter: the focused "Restart display" brings the same sessions back, and they take keys.
  xdotool("windowactivate", "--sync", win);
  xdotool("key", "Return");
  xdotool("type", "--delay", "25", LINE + "\n");
  await waitFor(() => readText(file), (t) => t === LINE + "\n", "the restarted pane never took the line", 20000);
  assert.deepEqual(sessionPids(app), before, "the sessions were started anew");

  // Dying soon after the user's restart shows the plain page again; Tab, Enter: Close asks first,
  // as cat still runs, and Escape keeps the window.
  await killWebProcess(app);
  await waitForGaveUp(win);
  xdotool("windowactivate", "--sync", win);
  xdotool("key", "Tab", "Return");
  await waitFor(() => findWindows("Torvo").length, (n) => n === 2, "Close never asked");
  xdotool("key", "Escape");
  await waitFor(() => findWindows("Torvo").length, (n) => n === 1, "Escape did not keep the window");
  assert.deepEqual(sessionPids(app), before, "a kept window ended its sessions");

  // The window manager's close asks the same way; Enter closes the window and ends the sessions.
  xdotool("windowactivate", "--sync", win);
  xdotool("key", "alt+F4");
  await waitFor(() => findWindows("Torvo").length, (n) => n === 2, "closing the window never asked");
  xdotool("key", "Return");
  await waitFor(() => processes(app).filter((p) => p.comm !== "WebKitWebDriver").map((p) => p.comm), (l) => l.length === 0,
    "the application and its sessions never ended", 20000);
}, { timeout: 180000 });
