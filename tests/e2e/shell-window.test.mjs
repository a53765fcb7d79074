// The frameless window through its built-ins and the pointer: fullscreen, maximize, minimize,
// resize notifications, moving from drag regions, resizing from the edges, closing.

import assert from "node:assert/strict";
import fs from "node:fs";

import { appTest } from "./lib/app.mjs";
import { findWindows, windowGeometry, xdotool, xprop } from "./lib/x11.mjs";
import { sleep, waitFor } from "./lib/wait.mjs";

async function mainWindow(app) {
  await app.ready();
  let ids = [];
  await waitFor(() => (ids = findWindows("Torvo")), (l) => l.length === 1, "one visible Torvo window");
  // Managed by the window manager, which state changes need.
  await waitFor(() => xprop(ids[0], "WM_STATE"), (s) => /Normal/.test(s), "the window manager took the window");
  return ids[0];
}

const call = async (app, cmd, args = {}) => {
  const answer = await app.invoke(cmd, args);
  assert.ok(answer.ok, `${cmd}: ${answer.error}`);
  return answer.value;
};

const resizes = async (app) => (await app.events()).filter((e) => e.event === "window:resized").map((e) => e.payload);

appTest("fullscreen and maximize follow the built-ins, each change announced as a resize", async (app) => {
  const id = await mainWindow(app);
  await app.record("window:resized");
  const [screenWidth, screenHeight] = xdotool("getdisplaygeometry").split(" ").map(Number);

  assert.equal(await call(app, "window:is_fullscreen"), false);
  await call(app, "window:set_fullscreen", { fullscreen: true });
  await waitFor(() => call(app, "window:is_fullscreen"), (v) => v === true, "fullscreen");
  await waitFor(() => resizes(app), (l) => l.some((s) => s.width === screenWidth && s.height === screenHeight),
    "a resize to the whole screen");
  await call(app, "window:set_fullscreen", { fullscreen: false });
  await waitFor(() => call(app, "window:is_fullscreen"), (v) => v === false, "windowed again");
  await waitFor(() => resizes(app), (l) => l.at(-1)?.width === 1100 && l.at(-1)?.height === 720, "back to 1100x720");

  await call(app, "window:toggle_maximize");
  await waitFor(() => windowGeometry(id), (g) => g.width === screenWidth, "maximized across the screen");
  await call(app, "window:toggle_maximize");
  await waitFor(() => windowGeometry(id), (g) => g.width === 1100 && g.height === 720, "restored");

  // Ill-typed arguments are rejected like any command's.
  const bad = await app.invoke("window:set_fullscreen", { fullscreen: "yes" });
  assert.ok(!bad.ok && bad.error.includes("fullscreen"), JSON.stringify(bad));
});

appTest("resizing the window from outside is announced in physical pixels", async (app) => {
  const id = await mainWindow(app);
  await app.record("window:resized");
  xdotool("windowsize", id, "900", "600");
  await waitFor(() => resizes(app), (l) => l.some((s) => s.width === 900 && s.height === 600), "a 900x600 resize");
  // The minimum size holds.
  xdotool("windowsize", id, "200", "100");
  await waitFor(() => windowGeometry(id), (g) => g.width >= 520 && g.height >= 320 && (g.width !== 900 || g.height !== 600),
    "the window at its minimum");
  const g = windowGeometry(id);
  assert.ok(g.width >= 520 && g.height >= 320, JSON.stringify(g));
});

appTest("a drag region moves the window and a double click on it maximizes; edges resize", async (app) => {
  const id = await mainWindow(app);
  await app.exec(() => {
    const bar = document.createElement("div");
    bar.setAttribute("data-torvo-drag-region", "");
    bar.style.cssText = "position:fixed;left:400px;top:100px;width:300px;height:40px;z-index:2147483647;background:#333";
    document.body.appendChild(bar);
    window.__presses = 0;
    document.addEventListener("mousedown", () => window.__presses++, true);
  });
  await sleep(200);
  const start = windowGeometry(id);

  // Move: press in the region, drag, release.
  xdotool("mousemove", String(start.x + 450), String(start.y + 120));
  xdotool("mousedown", "1");
  await sleep(200);
  for (let i = 1; i <= 10; i++) {
    xdotool("mousemove", String(start.x + 450 + i * 10), String(start.y + 120 + i * 6));
    await sleep(30);
  }
  xdotool("mouseup", "1");
  const moved = await waitFor(() => windowGeometry(id), (g) => g.x === start.x + 100 && g.y === start.y + 60,
    "the window followed the pointer");
  assert.deepEqual([moved.width, moved.height], [start.width, start.height]);

  // Resize from the right edge: the press never reaches the page.
  const pressesBefore = await app.exec(() => window.__presses);
  const edgeX = moved.x + moved.width - 2, midY = moved.y + 300;
  xdotool("mousemove", String(edgeX), String(midY));
  await sleep(100);
  xdotool("mousedown", "1");
  await sleep(200);
  for (let i = 1; i <= 10; i++) {
    xdotool("mousemove", String(edgeX + i * 12), String(midY));
    await sleep(30);
  }
  xdotool("mouseup", "1");
  await waitFor(() => windowGeometry(id), (g) => g.width === moved.width + 120 && g.height === moved.height,
    "the window widened by the drag");
  assert.equal(await app.exec(() => window.__presses), pressesBefore, "the edge press reached the page");

  // Double click in the region: maximized.
  const now = windowGeometry(id);
  xdotool("mousemove", String(now.x + 450), String(now.y + 120));
  await sleep(100);
  xdotool("click", "--repeat", "2", "--delay", "80", "1");
  const [screenWidth] = xdotool("getdisplaygeometry").split(" ").map(Number);
  await waitFor(() => windowGeometry(id), (g) => g.width === screenWidth, "maximized by the double click");
});

appTest("minimize hides the window; close ends the application", async (app) => {
  const id = await mainWindow(app);
  await call(app, "window:minimize");
  await waitFor(() => findWindows("Torvo"), (l) => !l.includes(id), "minimized");
  xdotool("windowactivate", id);
  await waitFor(() => findWindows("Torvo"), (l) => l.includes(id), "shown again");

  const [torvo] = fs.readFileSync(`/proc/${app.driverProcess.pid}/task/${app.driverProcess.pid}/children`, "utf8")
    .trim().split(/\s+/).map(Number);
  assert.ok(torvo, "the application process was not found");
  // The answer may or may not arrive before the page goes away.
  app.invoke("window:close").catch(() => {});
  await waitFor(() => fs.existsSync(`/proc/${torvo}`) && !/\) Z/.test(fs.readFileSync(`/proc/${torvo}/stat`, "latin1")),
    (alive) => !alive, "the application ended", 15000);
});
