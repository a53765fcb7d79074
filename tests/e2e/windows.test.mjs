// Several main windows in one resident Torvo: later launches reach it over a private session bus
// and open their windows there; without a bus, or with --new-process, each launch stays its own.

import assert from "node:assert/strict";
import { spawn, spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { test } from "node:test";

import { appTest, torvoBinary } from "./lib/app.mjs";
import { launchEnv, startBus } from "./lib/sessionBus.mjs";
import { sleep, waitFor } from "./lib/wait.mjs";
import { findWindows, xprop } from "./lib/x11.mjs";
import { hasLine, panes, run, waitUntil } from "./pane-lib.mjs";

const alive = (pid) => {
  try {
    process.kill(pid, 0);
    return true;
  } catch {
    return false;
  }
};

/** The pid that owns a window, from _NET_WM_PID. */
const windowPid = (id) => Number(/= (\d+)/.exec(xprop(id, "_NET_WM_PID"))[1]);

/** Switches the WebDriver session to the window whose page shows a line matching `want`. */
async function switchToWindowShowing(app, want) {
  return waitFor(
    async () => {
      for (const handle of await app.driver.getAllWindowHandles()) {
        await app.driver.switchTo().window(handle);
        const list = await panes(app).catch(() => []);
        if (list.some((p) => p.lines.some((l) => want.test(l)))) return handle;
      }
      return null;
    },
    (h) => h !== null,
    `a window showing ${want}`,
    30000,
    200,
  );
}

const bus = await startBus();
test.after(() => bus.stop());
const step = (what) => console.error(`# ${new Date().toISOString()} ${what}`);
const launchDir = fs.mkdtempSync(path.join(os.tmpdir(), "torvo-windows-"));
fs.mkdirSync(path.join(launchDir, "sub"));
const out = path.join(launchDir, "second.out");
const started = path.join(launchDir, "second.started");
test.after(() => fs.rmSync(launchDir, { recursive: true, force: true }));

appTest(
  "a second launch opens its window in the running Torvo, with its own command line, sessions and output, and shared settings",
  async (app) => {
    await app.ready();
    await waitUntil(() => panes(app, 20), (l) => l.length === 1 && l[0].lines.some((x) => x.trim()), "a prompt", 30000);
    const firstHandle = await app.driver.getWindowHandle();
    await run(app, "echo SHELL-ONE-$$");
    const oneLine = await waitUntil(() => panes(app), (l) => l[0].lines.some((x) => /^SHELL-ONE-\d+$/.test(x.trim())), "the first shell's pid");
    const firstShell = Number(oneLine[0].lines.find((x) => /^SHELL-ONE-\d+$/.test(x.trim())).trim().slice(10));
    const instance = windowPid(findWindows("Torvo")[0]);

    step("second launch");
    // The launch hands over and waits for its command; a relative directory is taken from where it
    // started. The dynamic loader's list of what the launch loaded shows the hand-over came before
    // GTK and WebKitGTK, whose loading alone costs more than a window should.
    const loaded = path.join(launchDir, "loaded");
    const launched = spawn(
      torvoBinary(),
      ["--working-directory", "sub", "-T", "Second", "-e", "sh", "-c", `date +%s%3N > ${started}; pwd > ${out}; printf 'MARK-%s\\n' TWO; exec cat`],
      { cwd: launchDir, env: { ...launchEnv(app.dirs.home, bus.address), LD_DEBUG: "files", LD_DEBUG_OUTPUT: loaded }, stdio: ["ignore", "ignore", "pipe"] },
    );
    let launchErrors = "";
    launched.stderr.on("data", (chunk) => (launchErrors += chunk));
    const launchEnded = new Promise((resolve) => launched.on("exit", resolve));
    test.after(() => launched.exitCode === null && launched.kill());
    const [second] = await waitFor(() => findWindows("Second"), (ids) => ids.length === 1, "the second window", 30000);
    const libraries = fs.readdirSync(launchDir).filter((f) => f.startsWith("loaded.")).map((f) => fs.readFileSync(path.join(launchDir, f), "utf8")).join("");
    assert.match(libraries, /libgio-2\.0\.so/);
    assert.doesNotMatch(libraries, /libwebkit2gtk|libgtk-3/);
    assert.equal(windowPid(second), instance, "the second window belongs to the running Torvo");
    assert.equal(findWindows("Torvo").length, 1);
    const written = await waitFor(() => (fs.existsSync(out) ? fs.readFileSync(out, "utf8") : ""), (s) => s.endsWith("\n"), "the command's output file", 30000);
    assert.equal(written, path.join(fs.realpathSync(launchDir), "sub") + "\n");

    step("malformed");
    // A malformed launch is answered by the launching process; the instance opens nothing.
    const bad = spawnSync(torvoBinary(), ["--bogus"], { env: launchEnv(app.dirs.home, bus.address), encoding: "utf8", timeout: 30000 });
    assert.equal(bad.status, 2);
    assert.match(bad.stderr, /^torvo: unknown option '--bogus'\nUsage: torvo /);

    step("output");
    // Output reaches the page of its own window only.
    const secondHandle = await switchToWindowShowing(app, /^MARK-TWO$/);
    assert.notEqual(secondHandle, firstHandle);
    // Its command got the first window's head start: it was started with the window, not once
    // the page had loaded and asked for a session (hundreds of ms later). The command's own clock
    // reading (a shell, then `date`) can trail its start by a few tens of ms on a loaded machine.
    const pageLoadBegan = await app.exec(() => performance.timeOrigin);
    const commandStarted = Number(fs.readFileSync(started, "utf8"));
    assert.ok(commandStarted < pageLoadBegan + 100, `the command started ${commandStarted - pageLoadBegan} ms after the page began loading`);
    await app.driver.switchTo().window(firstHandle);
    assert.ok(!(await panes(app)).some((p) => hasLine(p.lines, "MARK-TWO")), "the second window's output showed in the first");
    await run(app, "echo ONE-$((6*7))");
    await waitUntil(() => panes(app), (l) => hasLine(l[0].lines, "ONE-42"), "the first window's own output");
    await app.driver.switchTo().window(secondHandle);
    assert.ok(!(await panes(app)).some((p) => hasLine(p.lines, "ONE-42")), "the first window's output showed in the second");

    step("settings");
    // A setting changed in the first window applies in the second at once: its larger font
    // leaves fewer columns in a window of the same size.
    const colsBefore = (await panes(app))[0].cols;
    await app.driver.switchTo().window(firstHandle);
    const stored = () => app.exec(() => JSON.parse(localStorage.getItem("torvo.settings") ?? "null")?.fontSize);
    const size = await stored();
    await app.exec(() => document.querySelector(".xterm-helper-textarea")?.focus());
    await app.driver.actions().keyDown("\uE009").sendKeys("=").keyUp("\uE009").perform();
    await app.driver.actions().keyDown("\uE009").sendKeys("=").keyUp("\uE009").perform();
    await waitUntil(stored, (v) => v === size + 2, "the first window's larger font");
    await app.driver.switchTo().window(secondHandle);
    await waitUntil(() => panes(app), (l) => l.length === 1 && l[0].cols < colsBefore, "the larger font in the second window");

    step("closing");
    // Closing the first window ends its shell only; the second keeps working in the same process.
    await app.driver.switchTo().window(firstHandle);
    // Not awaited in the page: the answer would go to a page that is gone.
    await app.exec(() => void window.__torvoTest.invoke("window:close"));
    await waitFor(() => alive(firstShell), (a) => !a, "the first window's shell to end", 15000);
    await waitFor(() => findWindows("Torvo").length, (n) => n === 0, "the first window to close", 15000);
    assert.ok(alive(instance));
    await app.driver.switchTo().window(secondHandle);
    await app.exec(() => document.querySelector(".xterm-helper-textarea")?.focus());
    await run(app, "AFTER");
    await waitUntil(() => panes(app), (l) => l[0].lines.filter((x) => x.trimEnd() === "AFTER").length >= 2, "cat echoing in the second window");
    assert.equal(findWindows("Second").length, 1);
    assert.equal(launched.exitCode, null, "the launch waits for its command");

    step("command ends");
    // End of input ends cat: its window closes and the launch ends with its status.
    await app.driver.actions().keyDown("\uE009").sendKeys("d").keyUp("\uE009").perform();
    assert.equal(await Promise.race([launchEnded, sleep(20000).then(() => "still waiting")]), 0);
    assert.equal(launchErrors, "");
  },
  { env: { DBUS_SESSION_BUS_ADDRESS: bus.address, TORVO_TEST_SINGLE_INSTANCE: "1" }, timeout: 150000 },
);

test("without a bus, or with --new-process, every launch is a process of its own", { timeout: 120000 }, async (t) => {
  const home = fs.mkdtempSync(path.join(os.tmpdir(), "torvo-windows-home-"));
  const started = [];
  t.after(async () => {
    for (const p of started) if (p.exitCode === null) p.kill();
    await sleep(500);
    for (const p of started) if (p.exitCode === null) p.kill("SIGKILL");
    fs.rmSync(home, { recursive: true, force: true });
  });
  // A bus of this test's own: nothing another test left running may hold the name.
  const ownBus = await startBus();
  t.after(() => ownBus.stop());
  const cases = [
    { what: "no session bus", bus: undefined, second: [] },
    { what: "--new-process on a bus", bus: ownBus.address, second: ["--new-process"] },
  ];
  for (const c of cases) {
    const titles = [`A-${started.length}`, `B-${started.length}`];
    const errors = ["", ""];
    const launches = [[], c.second].map((extra, i) => {
      const p = spawn(torvoBinary(), [...extra, "-T", titles[i]], { env: launchEnv(home, c.bus), stdio: ["ignore", "ignore", "pipe"] });
      p.stderr.on("data", (chunk) => (errors[i] += chunk));
      started.push(p);
      return p;
    });
    const ids = [];
    for (const title of titles) ids.push((await waitFor(() => findWindows(title), (w) => w.length === 1, `${c.what}: window ${title}`, 40000))[0]);
    assert.deepEqual(ids.map(windowPid), launches.map((p) => p.pid), c.what);
    assert.ok(launches.every((p) => p.exitCode === null), `${c.what}: both processes run`);
    assert.ok(!/torvo:|dbus|bus/i.test(errors.join("")), `${c.what}: ${errors.join("")}`);
    for (const p of launches) p.kill();
    for (const title of titles) await waitFor(() => findWindows(title).length, (n) => n === 0, `${c.what}: ${title} gone`, 15000);
  }
});

appTest("Ctrl+Shift+N opens another main window in the same process, with a fresh first pane of its own", async (app) => {
  await app.ready();
  await waitUntil(() => panes(app, 20), (l) => l.length === 1 && l[0].lines.some((x) => x.trim()), "a prompt", 30000);
  const firstHandle = await app.driver.getWindowHandle();
  const [firstWindow] = await waitFor(() => findWindows("Torvo"), (w) => w.length === 1, "the first window", 20000);
  await app.exec(() => document.querySelector(".xterm-helper-textarea")?.focus());
  await app.driver.actions().keyDown("\uE009").keyDown("\uE008").sendKeys("n").keyUp("\uE008").keyUp("\uE009").perform();
  const both = await waitFor(() => findWindows("Torvo"), (w) => w.length === 2, "a second window", 30000);
  const secondWindow = both.find((w) => w !== firstWindow);
  assert.equal(windowPid(secondWindow), windowPid(firstWindow));
  const handles = await waitFor(() => app.driver.getAllWindowHandles(), (h) => h.length === 2, "the second page", 30000);
  await app.driver.switchTo().window(handles.find((h) => h !== firstHandle));
  const [pane] = await waitUntil(() => panes(app, 20), (l) => l.length === 1 && l[0].sessionId !== null, "the new window's first pane", 30000);
  await app.driver.switchTo().window(firstHandle);
  assert.notEqual((await panes(app))[0].sessionId, pane.sessionId);
});
