// Desktop notifications end to end: a stand-in notification service on a private session bus
// records what Torvo sends, and clicks a notification the way a desktop would.

import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { test } from "node:test";
import { Key } from "selenium-webdriver";

import { appTest, repoRoot } from "./lib/app.mjs";
import { startBus } from "./lib/sessionBus.mjs";
import { sleep, waitFor } from "./lib/wait.mjs";
import { ctrlShift, firstLivePane, hasLine, panes, run } from "./pane-lib.mjs";
import { tabs } from "./frame-lib.mjs";

/** The stand-in service on `bus`: `calls` are its Notify calls so far, `click(id)` activates one. */
async function startService(bus) {
  const binary = path.join(os.tmpdir(), `torvo-e2e-notification-service-${process.pid}`);
  const flags = execFileSync("pkg-config", ["--cflags", "--libs", "gio-2.0"], { encoding: "utf8" }).trim().split(/\s+/);
  execFileSync("cc", ["-o", binary, path.join(repoRoot, "tests/e2e/helpers/notification_service.c"), ...flags]);
  const child = spawn(binary, [], { env: { ...process.env, DBUS_SESSION_BUS_ADDRESS: bus }, stdio: ["pipe", "pipe", "inherit"] });
  let out = "";
  child.stdout.on("data", (chunk) => (out += chunk));
  await waitFor(() => out, (t) => t.startsWith("ready\n"), "the stand-in service owning its name", 10000);
  return {
    calls: () => out.split("\n").slice(1).filter(Boolean).map((l) => JSON.parse(l)),
    click: (id) => child.stdin.write(`click ${id}\n`),
    stop: () => {
      child.kill();
      fs.rmSync(binary, { force: true });
    },
  };
}

const bus = await startBus();
const service = await startService(bus.address);
test.after(() => {
  service.stop();
  bus.stop();
});

// Commands of 2 s or more count as long here, so the test need not wait out the default.
const dataHome = fs.mkdtempSync(path.join(os.tmpdir(), "torvo-e2e-notify-data-"));
fs.mkdirSync(path.join(dataHome, "torvo"));
fs.writeFileSync(path.join(dataHome, "torvo/settings.json"), JSON.stringify({ longCommandSeconds: 2 }));
test.after(() => fs.rmSync(dataHome, { recursive: true, force: true }));

const notice = (title) => (c) => c.title === title;

appTest(
  "a background pane notifies once per few seconds, a visible one in the focused window never, and a click brings its tab back",
  async (app) => {
    await firstLivePane(app);
    assert.equal(await app.exec(() => document.hasFocus()), true, "the window has the focus");
    await app.record("notification:clicked");

    // In view in the focused window: neither a program's request nor a long command is sent.
    await run(app, "sleep 2.5; printf '\\033]9;%s\\007' in-view; echo END-ONE");
    await waitFor(() => panes(app), (l) => hasLine(l[0].lines, "END-ONE"), "the command ending", 15000);
    await sleep(1000);
    assert.deepEqual(service.calls(), []);

    // Out of sight behind a new tab: OSC 777 goes out; the OSC 9 right after it and the end of the
    // long command that printed both fall within the pane's wait and are dropped.
    await run(app, "sleep 2.5; printf '\\033]777;notify;%s;%s\\007' Build 'all targets done'; printf '\\033]9;%s\\007' dropped");
    await ctrlShift(app, "t");
    await waitFor(() => tabs(app), (t) => t.length === 2 && t[1].active, "a second, active tab");
    const first = await waitFor(() => service.calls(), (c) => c.some(notice("Build")), "the OSC 777 notification", 15000);
    assert.deepEqual(
      first.map(({ app: name, title, body, actions }) => ({ name, title, body, actions })),
      [{ name: "Torvo", title: "Build", body: "all targets done", actions: ["default", "Show"] }],
    );
    await sleep(3000);
    assert.equal(service.calls().length, 1, `rate limit: ${JSON.stringify(service.calls())}`);

    // A long command in the second tab, left for the first one: announced when it ends.
    const list = await waitFor(() => panes(app), (l) => l.length === 2 && l.every((p) => p.sessionId && p.lines.some((x) => x.trim())), "the second tab's prompt");
    const secondTab = (await tabs(app))[1].id;
    const second = list.find((p) => p.tabId === secondTab);
    await run(app, "sleep 3");
    await app.driver.actions().keyDown(Key.CONTROL).sendKeys(Key.PAGE_UP).keyUp(Key.CONTROL).perform();
    await waitFor(() => tabs(app), (t) => t[0].active, "the first tab active again");
    const calls = await waitFor(() => service.calls(), (c) => c.some(notice("Command finished")), "the long command's notification", 20000);
    const finished = calls.find(notice("Command finished"));
    assert.match(finished.body, /after 3 s$/);

    // The click brings the second tab forward, on the pane that ran the command.
    service.click(finished.id);
    await app.waitForEvent((e) => e.event === "notification:clicked" && e.payload.leafId === second.leafId);
    await waitFor(() => tabs(app), (t) => t[1].active, "the clicked notification's tab active", 10000);
  },
  { env: { DBUS_SESSION_BUS_ADDRESS: bus.address, XDG_DATA_HOME: dataHome }, timeout: 120000 },
);
