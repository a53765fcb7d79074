// The quick terminal with real key chords: Ctrl+` hides a focused Torvo and brings it back
// focused; other chords, key releases and a disabled shortcut do nothing; dock mode drops the
// window across the top of the screen under the pointer, on one screen or on two.

import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import fs from "node:fs";
import { test } from "node:test";

import { appTest, startApp } from "./lib/app.mjs";
import { findWindows, windowGeometry, xdotool } from "./lib/x11.mjs";

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function waitFor(condition, what, timeoutMs = 5000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    if (await condition()) return;
    if (Date.now() > deadline) throw new Error(`timed out waiting until ${what}`);
    await sleep(50);
  }
}

/** The main window's X id once it is visible. */
async function mainWindow(app) {
  await app.ready();
  let ids = [];
  await waitFor(() => (ids = findWindows("Torvo")).length === 1, "one Torvo window is visible", 10000);
  return ids[0];
}

const isVisible = (id) => findWindows("Torvo").includes(id);

function activeWindow() {
  try {
    return xdotool("getactivewindow");
  } catch {
    return "";
  }
}

async function enable(app, dock) {
  assert.deepEqual(await app.invoke("set_quick_terminal", { enabled: true, dock }), { ok: true, value: null });
}

async function focus(id) {
  xdotool("windowactivate", "--sync", id);
  await waitFor(() => activeWindow() === id, "Torvo has the focus");
}

/** Presses the chord and waits until the window is shown and focused again. */
async function summon(id) {
  xdotool("key", "ctrl+grave");
  await waitFor(() => isVisible(id) && activeWindow() === id, "Torvo is shown and focused");
}

/** Nothing about the window changes for a while. */
async function staysAsItIs(id, geometry, why) {
  await sleep(600);
  assert.ok(isVisible(id), `${why}: the window was hidden`);
  assert.equal(activeWindow(), id, `${why}: the window lost the focus`);
  assert.deepEqual(windowGeometry(id), geometry, `${why}: the window moved`);
}

appTest("Ctrl+` hides the focused window on the press and brings it back focused where it was", async (app) => {
  const id = await mainWindow(app);
  await enable(app, false);
  await focus(id);
  const before = windowGeometry(id);

  xdotool("keydown", "ctrl+grave");
  await waitFor(() => !isVisible(id), "the window is hidden");
  xdotool("keyup", "ctrl+grave");
  await sleep(600);
  assert.ok(!isVisible(id), "the key release toggled again");

  await summon(id);
  assert.deepEqual(windowGeometry(id), before, "dock mode is off: the window comes back where it was");
});

appTest("other chords and a disabled shortcut do nothing", async (app) => {
  const id = await mainWindow(app);
  await enable(app, true);
  await focus(id);
  const geometry = windowGeometry(id);

  xdotool("key", "ctrl+shift+grave");
  await staysAsItIs(id, geometry, "Ctrl+Shift+`");
  xdotool("key", "grave");
  await staysAsItIs(id, geometry, "` alone");

  assert.deepEqual(await app.invoke("set_quick_terminal", { enabled: false, dock: true }), { ok: true, value: null });
  // Disabling twice is as quiet as disabling once.
  assert.deepEqual(await app.invoke("set_quick_terminal", { enabled: false, dock: true }), { ok: true, value: null });
  xdotool("key", "ctrl+grave");
  await staysAsItIs(id, geometry, "Ctrl+` with the shortcut off");
});

appTest("the chord brings Torvo to the front over another application, and out of minimized", async (app, t) => {
  const id = await mainWindow(app);
  await enable(app, false);
  await enable(app, false); // registering twice is harmless

  const other = spawn("xmessage", ["-name", "other-app", "another application"], { env: process.env, stdio: "ignore" });
  t.after(() => other.kill());
  let otherId = "";
  await waitFor(() => (otherId = xdotool("search", "--sync", "--onlyvisible", "--pid", String(other.pid)).split("\n")[0]) !== "",
    "the other application's window appears");
  await focus(otherId);
  assert.ok(isVisible(id), "Torvo is visible behind the other application");

  await summon(id);

  xdotool("windowminimize", "--sync", id);
  await waitFor(() => !isVisible(id), "the window is minimized");
  await summon(id);
});

appTest("dock mode drops the window across the top of the screen", async (app) => {
  const id = await mainWindow(app);
  const [screenWidth, screenHeight] = xdotool("getdisplaygeometry").split(" ").map(Number);
  await enable(app, true);
  await focus(id);

  xdotool("key", "ctrl+grave");
  await waitFor(() => !isVisible(id), "the focused window is hidden");
  await summon(id);
  const expected = { x: 0, y: 0, width: screenWidth, height: Math.floor(screenHeight * 0.45) };
  await waitFor(() => JSON.stringify(windowGeometry(id)) === JSON.stringify(expected), "the window is docked")
    .catch(() => assert.deepEqual(windowGeometry(id), expected));
});

// Two screens side by side through Xinerama, on a display of this test's own.
async function withTwoScreens(fn) {
  let n = 140;
  while (fs.existsSync(`/tmp/.X11-unix/X${n}`) || fs.existsSync(`/tmp/.X${n}-lock`)) n++;
  const display = `:${n}`;
  const xvfb = spawn("Xvfb", [display, "+xinerama", "-screen", "0", "1600x1000x24", "-screen", "1", "1920x1080x24",
    "-nolisten", "tcp"], { stdio: "ignore" });
  const saved = process.env.DISPLAY;
  let wm = null;
  try {
    await waitFor(() => fs.existsSync(`/tmp/.X11-unix/X${n}`), "the two-screen display is up");
    process.env.DISPLAY = display;
    wm = spawn("openbox", [], { env: process.env, stdio: "ignore" });
    await sleep(500);
    await fn(display);
  } finally {
    process.env.DISPLAY = saved;
    wm?.kill();
    xvfb.kill();
  }
}

test("dock mode picks the screen under the pointer", { timeout: 120000 }, async () => {
  await withTwoScreens(async (display) => {
    const app = await startApp({ env: { DISPLAY: display } });
    try {
      const id = await mainWindow(app);
      await enable(app, true);

      // Pointer on the right-hand screen, whose top-left corner is (1600, 0) on the desktop.
      xdotool("mousemove", "2400", "500");
      await focus(id);
      xdotool("key", "ctrl+grave");
      await waitFor(() => !isVisible(id), "the focused window is hidden");
      await summon(id);
      const right = { x: 1600, y: 0, width: 1920, height: 486 };
      await waitFor(() => JSON.stringify(windowGeometry(id)) === JSON.stringify(right), "docked on the right screen")
        .catch(() => assert.deepEqual(windowGeometry(id), right));

      // Back to the left-hand screen: the next summons follows the pointer.
      xdotool("mousemove", "100", "900");
      xdotool("key", "ctrl+grave");
      await waitFor(() => !isVisible(id), "the focused window is hidden");
      await summon(id);
      const left = { x: 0, y: 0, width: 1600, height: 450 };
      await waitFor(() => JSON.stringify(windowGeometry(id)) === JSON.stringify(left), "docked on the left screen")
        .catch(() => assert.deepEqual(windowGeometry(id), left));
    } catch (err) {
      console.error(`# application output:\n${app.logTail()}`);
      throw err;
    } finally {
      await app.stop();
    }
  });
});
