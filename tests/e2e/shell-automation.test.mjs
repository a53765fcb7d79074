// A normal start never lets WebDriver drive the application: only --automation does.

import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { test } from "node:test";
import { Builder } from "selenium-webdriver";

import { torvoBinary } from "./lib/app.mjs";
import { freePort, waitForPort } from "./lib/ports.mjs";
import { findWindows } from "./lib/x11.mjs";
import { sleep } from "./lib/wait.mjs";

test("without --automation a WebDriver session is refused", { timeout: 90000 }, async () => {
  const home = fs.mkdtempSync(path.join(os.tmpdir(), "torvo-e2e-noauto-"));
  const inspector = await freePort();
  const env = {
    ...process.env,
    HOME: home,
    XDG_DATA_HOME: path.join(home, "data"),
    XDG_CACHE_HOME: path.join(home, "cache"),
    TMPDIR: home,
    NO_AT_BRIDGE: "1",
    WEBKIT_INSPECTOR_SERVER: `127.0.0.1:${inspector}`,
  };
  delete env.TORVO_AUTOMATION;
  const app = spawn(torvoBinary(), [], { env, stdio: "ignore" });
  let driver = null;
  try {
    // Started normally: the window comes up and the inspector server listens.
    const deadline = Date.now() + 20000;
    while (findWindows("Torvo").length === 0 && Date.now() < deadline) await sleep(100);
    assert.equal(findWindows("Torvo").length, 1, "the application did not show its window");
    await waitForPort(inspector, 10000);

    const port = await freePort();
    driver = spawn("WebKitWebDriver", [`--port=${port}`, `--target=127.0.0.1:${inspector}`], { env, stdio: "ignore" });
    await waitForPort(port, 10000);
    const session = new Builder()
      .usingServer(`http://127.0.0.1:${port}`)
      .withCapabilities({ browserName: "torvo", "webkitgtk:browserOptions": {} })
      .build();
    const outcome = await Promise.race([
      session.then(
        async (s) => {
          await s.quit().catch(() => {});
          return "session created";
        },
        (e) => `refused: ${e.message}`,
      ),
      sleep(30000).then(() => "no answer"),
    ]);
    assert.notEqual(outcome, "session created");
    assert.equal(app.exitCode, null, "the application died");
  } finally {
    driver?.kill();
    const exited = app.exitCode !== null ? Promise.resolve() : new Promise((done) => app.once("exit", done));
    app.kill();
    await Promise.race([exited, sleep(5000)]);
    // The web process may still be writing its shader cache as it goes down.
    fs.rmSync(home, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
  }
});
