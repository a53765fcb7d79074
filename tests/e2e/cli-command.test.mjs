// A launch with -e waits for its command and ends with its status, whether a running Torvo takes it
// or it runs in a process of its own; the command has the terminal to itself (its mouse reports
// arrive) and closing its window over it asks first.

import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { test } from "node:test";

import { appTest, repoRoot, torvoBinary } from "./lib/app.mjs";
import { launchEnv, startBus } from "./lib/sessionBus.mjs";
import { sleep, waitFor } from "./lib/wait.mjs";
import { findWindows, xdotool } from "./lib/x11.mjs";
import { mainWindow, screenPoint } from "./frame-lib.mjs";
import { panes, waitUntil } from "./pane-lib.mjs";

/** Starts `torvo args`; `ended` resolves with its status, standard error and how long it ran. */
function launch(args, env) {
  const started = Date.now();
  const p = spawn(torvoBinary(), args, { env, stdio: ["ignore", "ignore", "pipe"] });
  let stderr = "";
  p.stderr.on("data", (chunk) => (stderr += chunk));
  const ended = new Promise((resolve) => p.on("exit", (status) => resolve({ status, stderr, ms: Date.now() - started })));
  return { process: p, ended };
}

const home = fs.mkdtempSync(path.join(os.tmpdir(), "torvo-command-home-"));
test.after(() => fs.rmSync(home, { recursive: true, force: true }));
const bus = await startBus();
test.after(() => bus.stop());

// Each case both handed to the running Torvo and with --new-process.
const statusCases = [
  { what: "a command that takes its time", command: ["sh", "-c", "sleep 2; exit 7"], status: 7, atLeastMs: 2000 },
  { what: "a failing command", command: ["false"], status: 1 },
  { what: "a command ended by a signal", command: ["sh", "-c", "kill -TERM $$"], status: 128 + 15 },
  {
    what: "a command that cannot start",
    command: ["no-such-program-for-torvo"],
    status: 127,
    stderr: /^torvo: cannot execute no-such-program-for-torvo: No such file or directory\n$/,
  },
];

appTest(
  "-e returns when the command ends, with its status, through a running Torvo and in a process of its own",
  async (app) => {
    await mainWindow(app);
    const runs = [];
    for (const c of statusCases) {
      runs.push({ ...c, how: "handed over", ...launch(["-e", ...c.command], launchEnv(home, bus.address)) });
      runs.push({ ...c, how: "--new-process", ...launch(["--new-process", "-e", ...c.command], launchEnv(home, undefined)) });
    }
    for (const r of runs) {
      const got = await Promise.race([r.ended, sleep(60000).then(() => null)]);
      assert.ok(got, `${r.how}, ${r.what}: still running after a minute`);
      assert.equal(got.status, r.status, `${r.how}, ${r.what}: ${got.stderr}`);
      // A process of its own may warn that the global shortcut is taken by the instance.
      if (r.stderr) assert.match(got.stderr, r.stderr, `${r.how}, ${r.what}`);
      else assert.doesNotMatch(got.stderr, /^torvo: /m, `${r.how}, ${r.what}`);
      if (r.atLeastMs) assert.ok(got.ms >= r.atLeastMs, `${r.how}, ${r.what}: returned after ${got.ms} ms, before the command ended`);
    }
    // Only the instance's own window is left: each command's window closed with it, and a command
    // that could not start opened none.
    await waitFor(() => findWindows("Torvo").length, (n) => n === 1, "the command windows closed", 20000);
  },
  { env: { DBUS_SESSION_BUS_ADDRESS: bus.address, TORVO_TEST_SINGLE_INSTANCE: "1" }, timeout: 180000 },
);

appTest(
  "closing the window of a running -e program asks first; closing it anyway ends the launch with 129",
  async (app) => {
    await mainWindow(app);
    const notes = path.join(home, "notes.txt");
    // vim's terminal queries are off: their answers are not what this is about.
    const editor = launch(
      ["-T", "Editing", "-e", "vim", "-u", "NONE", "-N", "--cmd", "set t_RV= t_RB= t_RF= t_u7=", notes],
      launchEnv(home, bus.address),
    );
    const [win] = await waitFor(() => findWindows("Editing"), (w) => w.length === 1, "the editor's window", 30000);
    const own = await app.driver.getWindowHandle();
    await waitFor(
      async () => {
        for (const h of await app.driver.getAllWindowHandles()) {
          await app.driver.switchTo().window(h);
          const list = await panes(app, 5).catch(() => []);
          if (list.length === 1 && list[0].buffer === "alternate") return h;
        }
        return null;
      },
      (h) => h !== null,
      "vim on the alternate screen of the new window",
      30000,
      200,
    );
    const dialog = () => app.exec(() => document.querySelector(".torvo-dialog .torvo-dialog-text")?.textContent ?? null);

    xdotool("windowactivate", "--sync", win);
    await sleep(300);
    xdotool("key", "alt+F4");
    assert.equal(await waitFor(dialog, (d) => d !== null, "the window manager's close asked"), "vim is still running and will be terminated.");
    xdotool("key", "Escape");
    await waitFor(dialog, (d) => d === null, "Escape closed the dialog");
    await sleep(500);
    assert.equal(findWindows("Editing").length, 1, "the window stayed");
    assert.equal(editor.process.exitCode, null, "the launch still waits");

    xdotool("key", "alt+F4");
    await waitFor(dialog, (d) => d !== null, "asked again");
    await app.exec(() => document.querySelector(".torvo-dialog-confirm").click());
    const got = await Promise.race([editor.ended, sleep(20000).then(() => null)]);
    assert.ok(got, "the launch ended with its window");
    assert.equal(got.status, 129, got.stderr);
    await app.driver.switchTo().window(own);
  },
  { env: { DBUS_SESSION_BUS_ADDRESS: bus.address, TORVO_TEST_SINGLE_INSTANCE: "1" }, timeout: 120000 },
);

const recorder = path.join(repoRoot, "tests/e2e/helpers/input_recorder.py");
const recorded = path.join(os.tmpdir(), `torvo-command-mouse-${process.pid}.hex`);
test.after(() => fs.rmSync(recorded, { force: true }));

appTest(
  "a mouse-reporting program started with -e gets every click, and keeps its screen",
  async (app) => {
    const win = await mainWindow(app);
    await waitUntil(() => panes(app, 5), (l) => l.length === 1 && l[0].lines.some((x) => x.includes("RECORDING")), "the program ready", 30000);
    const at = await screenPoint(app, win, "[data-leaf-slot] .torvo-pane");
    xdotool("mousemove", String(at.x), String(at.y));
    for (let i = 0; i < 6; i++) {
      xdotool("click", "1");
      await sleep(250);
    }
    const presses = () => (fs.readFileSync(recorded, "utf8").match(/1b5b3c303b\w*?4d/g) ?? []).length;
    await waitFor(() => (fs.existsSync(recorded) ? presses() : 0), (n) => n === 6, "six button presses reported", 15000);
    const [pane] = await panes(app, 5);
    assert.equal(pane.buffer, "alternate", "the program's screen stayed");
    assert.notEqual(pane.mouseTracking, "none", "mouse reporting stayed on");
  },
  { args: ["-e", "python3", recorder, recorded, "alt", "mouse"] },
);
