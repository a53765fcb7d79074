// The quick terminal with real key chords: Ctrl+` hides a focused Torvo and brings it back
// focused; other chords, key releases and a disabled shortcut do nothing; dock mode drops the
// window across the top of the screen under the pointer, on one screen or on two.

import assert from "node:assert/strict";
import { execFileSync, spawn, spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { test } from "node:test";

import { appTest, startApp } from "./lib/app.mjs";
import { findWindows, windowGeometry, xdotool } from "./lib/x11.mjs";
import { sleep, waitFor } from "./lib/wait.mjs";

/** Waits until `condition` holds. */
const until = (condition, what, timeoutMs = 5000) => waitFor(condition, Boolean, what, timeoutMs);

/** The main window's X id once it is visible. */
async function mainWindow(app) {
  await app.ready();
  let ids = [];
  await until(() => (ids = findWindows("Torvo")).length === 1, "one Torvo window is visible", 10000);
  return ids[0];
}

const isVisible = (id) => findWindows("Torvo").includes(id);

/** Visible windows whose WM_CLASS instance name is `name`. */
function windowsNamed(name) {
  try {
    return xdotool("search", "--onlyvisible", "--classname", `^${name}$`).split("\n").filter(Boolean);
  } catch {
    return []; // nothing matched
  }
}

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

// xdotool's --sync waits without a limit and would stall the whole runner; poll instead.

async function focus(id) {
  xdotool("windowactivate", id);
  await until(() => activeWindow() === id, "Torvo has the focus");
}

/** Presses the chord and waits until the window is shown and focused again. */
async function summon(id) {
  xdotool("key", "ctrl+grave");
  await until(() => isVisible(id) && activeWindow() === id, "Torvo is shown and focused");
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
  await until(() => !isVisible(id), "the window is hidden");
  xdotool("keyup", "ctrl+grave");
  await sleep(600);
  assert.ok(!isVisible(id), "the key release toggled again");

  await summon(id);
  assert.deepEqual(windowGeometry(id), before, "dock mode is off: the window comes back where it was");
});

// A window the window manager would place elsewhere on mapping it again.
appTest("a window the user moved comes back where it was left", async (app) => {
  const id = await mainWindow(app);
  await enable(app, false);
  xdotool("windowmove", id, "137", "91");
  await until(() => windowGeometry(id).x === 137, "the window has moved");
  await focus(id);
  const before = windowGeometry(id);
  xdotool("key", "ctrl+grave");
  await until(() => !isVisible(id), "the window is hidden");
  await summon(id);
  assert.deepEqual(windowGeometry(id), before);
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
  await until(() => (otherId = windowsNamed("other-app")[0] ?? "") !== "", "the other application's window appears");
  await focus(otherId);
  assert.ok(isVisible(id), "Torvo is visible behind the other application");

  await summon(id);

  xdotool("windowminimize", id);
  await until(() => !isVisible(id), "the window is minimized");
  await summon(id);
});

appTest("dock mode drops the window across the top of the screen", async (app) => {
  const id = await mainWindow(app);
  const [screenWidth, screenHeight] = xdotool("getdisplaygeometry").split(" ").map(Number);
  await enable(app, true);
  await focus(id);

  xdotool("key", "ctrl+grave");
  await until(() => !isVisible(id), "the focused window is hidden");
  await summon(id);
  const expected = { x: 0, y: 0, width: screenWidth, height: Math.floor(screenHeight * 0.45) };
  await until(() => JSON.stringify(windowGeometry(id)) === JSON.stringify(expected), "the window is docked")
    .catch(() => assert.deepEqual(windowGeometry(id), expected));
});

// Two monitors side by side on a display of this test's own. Xvfb cannot do it (one RandR output,
// and its Xinerama heads all sit at 0,0), so this runs Xorg with the dummy driver, whose RandR
// outputs xrandr can lay out: 2560x1600 at (0,0) and 1920x1080 at (2560,0).
const LEFT = { x: 0, y: 0, width: 2560, height: 1600 };
const RIGHT = { x: 2560, y: 0, width: 1920, height: 1080 };

const XORG_CONF = `
Section "ServerFlags"
  Option "AutoAddDevices" "false"
  Option "AutoEnableDevices" "false"
  Option "DontVTSwitch" "true"
EndSection
Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 256000
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0 - 1000.0
  VertRefresh 5.0 - 200.0
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Virtual 4480 1600
  EndSubSection
EndSection
`;

function hasTwoMonitorServer() {
  return fs.existsSync("/usr/lib/xorg/modules/drivers/dummy_drv.so") &&
    ["Xorg", "xrandr"].every((tool) => spawnSync("sh", ["-c", `command -v ${tool}`]).status === 0);
}

async function withTwoScreens(fn) {
  let n = 140;
  while (fs.existsSync(`/tmp/.X11-unix/X${n}`) || fs.existsSync(`/tmp/.X${n}-lock`)) n++;
  const display = `:${n}`;
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "torvo-e2e-xorg-"));
  fs.writeFileSync(path.join(dir, "xorg.conf"), XORG_CONF);
  const xorg = spawn("Xorg", [display, "-config", path.join(dir, "xorg.conf"), "-noreset", "-nolisten", "tcp",
    "-logfile", path.join(dir, "xorg.log")], { stdio: "ignore" });
  const saved = process.env.DISPLAY;
  let wm = null;
  try {
    await until(() => fs.existsSync(`/tmp/.X11-unix/X${n}`), "the two-monitor display is up", 15000);
    process.env.DISPLAY = display;
    const xrandr = (...args) => execFileSync("xrandr", args, { env: process.env, stdio: "ignore" });
    for (const [name, m] of [["left", LEFT], ["right", RIGHT]]) {
      const { width: w, height: h } = m;
      xrandr("--newmode", name, "100", `${w}`, `${w + 1}`, `${w + 2}`, `${w + 3}`, `${h}`, `${h + 1}`, `${h + 2}`, `${h + 3}`);
    }
    xrandr("--addmode", "DUMMY0", "left");
    xrandr("--addmode", "DUMMY1", "right");
    xrandr("--fb", `${RIGHT.x + RIGHT.width}x${LEFT.height}`,
      "--output", "DUMMY0", "--mode", "left", "--pos", `${LEFT.x}x${LEFT.y}`,
      "--output", "DUMMY1", "--mode", "right", "--pos", `${RIGHT.x}x${RIGHT.y}`);
    // A full query makes the driver probe its outputs, so clients see the second one as connected.
    xrandr("--query");
    wm = spawn("openbox", [], { env: process.env, stdio: "ignore" });
    await until(() => spawnSync("xprop", ["-root", "_NET_SUPPORTING_WM_CHECK"], { env: process.env, encoding: "utf8" })
      .stdout?.includes("window id"), "openbox runs");
    await fn(display);
  } finally {
    process.env.DISPLAY = saved;
    wm?.kill();
    xorg.kill();
    await new Promise((r) => (xorg.exitCode === null ? xorg.once("exit", r) : r()));
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

/** Hides the focused window with the chord, then summons it with the pointer at `pointer`. */
async function summonAt(id, pointer) {
  await focus(id);
  xdotool("key", "ctrl+grave");
  // On the dummy-driver server a synthetic press now and then never reaches any key grab (the
  // application sees no press at all); one more press tells that apart from a toggle that fails.
  const hidden = await until(() => !isVisible(id), "the focused window is hidden", 2000).then(() => true, () => false);
  if (!hidden) {
    xdotool("key", "ctrl+grave");
    await until(() => !isVisible(id), "the focused window is hidden");
  }
  xdotool("mousemove", `${pointer.x}`, `${pointer.y}`);
  await summon(id);
}

async function expectDocked(id, expected) {
  await until(() => JSON.stringify(windowGeometry(id)) === JSON.stringify(expected), "the window is docked")
    .catch(() => assert.deepEqual(windowGeometry(id), expected));
}

test("dock mode picks the monitor under the pointer", { timeout: 120000, skip: !hasTwoMonitorServer() &&
  "needs Xorg with the dummy driver and xrandr (scripts/install-deps.sh)" }, async () => {
  await withTwoScreens(async (display) => {
    const app = await startApp({ env: { DISPLAY: display } });
    try {
      const id = await mainWindow(app);
      await enable(app, true);

      await summonAt(id, { x: RIGHT.x + 800, y: 500 });
      await expectDocked(id, { x: 2560, y: 0, width: 1920, height: 486 });

      // The next summons follows the pointer back to the left-hand monitor.
      await summonAt(id, { x: 100, y: 1500 });
      await expectDocked(id, { x: 0, y: 0, width: 2560, height: 720 });
    } catch (err) {
      console.error(`# application output:\n${app.logTail()}`);
      throw err;
    } finally {
      await app.stop();
    }
  });
});
