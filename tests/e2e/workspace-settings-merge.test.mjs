// Settings shared by several Torvo processes on one home: no change is lost, and changes that
// cannot be kept (read-only folder) or a quick-terminal key another process holds are said in the window.

import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { test } from "node:test";
import { Key } from "selenium-webdriver";

import { startApp } from "./lib/app.mjs";
import { waitFor } from "./lib/wait.mjs";

const homeEnv = (home) => ({ HOME: home, XDG_DATA_HOME: path.join(home, ".local/share"), XDG_CONFIG_HOME: path.join(home, ".config") });
const dataDir = (home) => path.join(home, ".local/share/torvo");
const sharedFile = (home) => JSON.parse(fs.readFileSync(path.join(dataDir(home), "settings.json"), "utf8"));
const notices = (app) => app.exec(() => [...document.querySelectorAll(".torvo-settings-notice")].map((n) => n.textContent));
const paneBackground = (app) =>
  app.exec(() => {
    const pane = document.querySelector(".torvo-pane");
    return pane ? getComputedStyle(pane).backgroundColor : null;
  });
// What a window really draws: its own copy in local storage is not a faithful witness here, since
// both processes keep that copy in one folder and the web view may not let the second write it.
const NORD = "rgb(46, 52, 64)";
const drawn = (app) =>
  app.exec(() => {
    const rows = document.querySelector(".xterm-rows");
    const pane = document.querySelector(".torvo-pane");
    return rows && pane ? { fontSize: parseFloat(getComputedStyle(rows).fontSize), background: getComputedStyle(pane).backgroundColor } : null;
  });

async function palette(app, text) {
  await app.driver.actions().keyDown(Key.CONTROL).keyDown(Key.SHIFT).sendKeys("p").keyUp(Key.SHIFT).keyUp(Key.CONTROL).perform();
  await waitFor(() => app.exec(() => document.querySelector(".torvo-palette-input") !== null), Boolean, "the palette did not open", 10000);
  await app.driver.actions().sendKeys(text).perform();
  await app.driver.actions().sendKeys(Key.ENTER).perform();
}

/** Starts the apps in order on `home`, runs `fn(apps)`, stops them in `stopOrder` (indexes). */
async function withApps(home, count, fn, stopOrder = [...Array(count).keys()]) {
  const apps = [];
  try {
    for (let i = 0; i < count; i++) {
      const app = await startApp({ env: homeEnv(home) });
      apps.push(app);
      await app.ready();
    }
    await fn(apps);
  } catch (err) {
    for (const app of apps) {
      console.error(`# screenshots: ${(await app.screenshot("settings-merge")).join(", ")}`);
      console.error(`# application output:\n${app.logTail()}`);
    }
    throw err;
  } finally {
    for (const i of stopOrder) await apps[i]?.stop();
  }
}

test("two processes on one home keep each other's changes, whichever closes last", { timeout: 240000 }, async () => {
  const home = fs.mkdtempSync(path.join(os.tmpdir(), "torvo-e2e-merge-"));
  try {
    await withApps(
      home,
      2,
      async ([first, second]) => {
        // The first process holds the quick-terminal key; the second says it cannot have it.
        const refused = await waitFor(() => notices(second), (n) => n.some((t) => t.startsWith("Quick terminal unavailable:")), "no notice of the taken key", 15000);
        assert.match(refused.find((t) => t.startsWith("Quick terminal")), /Control\+`/);
        assert.deepEqual(await notices(first), []);

        await palette(first, "Nord");
        await waitFor(() => drawn(first), (d) => d?.background === NORD, "the first process did not take Nord", 10000);
        await palette(second, "Increase font size");
        await waitFor(() => drawn(second), (d) => d?.fontSize === 14, "the second process did not enlarge the font", 10000);
        await waitFor(() => sharedFile(home), (s) => s.themeName === "Nord" && s.fontSize === 14, "the shared record lacks a change", 10000);

        // A process brought to the front takes what the other changed.
        await first.exec(() => window.dispatchEvent(new Event("focus")));
        await waitFor(() => drawn(first), (d) => d?.fontSize === 14 && d?.background === NORD, "the first process did not take the font size", 10000);
      },
      [1, 0], // the process that changed first closes last
    );
    await withApps(home, 1, async ([again]) => {
      await waitFor(() => drawn(again), (d) => d?.fontSize === 14 && d?.background === NORD, `a new process lacks a change: ${JSON.stringify(sharedFile(home))}`, 10000);
    });
  } finally {
    fs.rmSync(home, { recursive: true, force: true });
  }
});

test("a read-only data folder is named once and what it holds still applies", { timeout: 120000 }, async (t) => {
  const home = fs.mkdtempSync(path.join(os.tmpdir(), "torvo-e2e-readonly-"));
  const dir = dataDir(home);
  fs.mkdirSync(dir, { recursive: true });
  fs.writeFileSync(path.join(dir, "settings.json"), JSON.stringify({ accent: "#fb7185", themeName: "Dracula" }));
  // Root writes through permission bits; an immutable folder refuses it as a read-only mount does.
  if (spawnSync("chattr", ["+i", dir]).status !== 0) {
    t.skip("cannot make a folder immutable here");
    return;
  }
  try {
    await withApps(home, 1, async ([app]) => {
      const shown = await waitFor(() => notices(app), (n) => n.length > 0, "no notice of the read-only folder", 15000);
      assert.deepEqual(shown, [`Settings cannot be saved: ${dir} is read-only`]);
      assert.equal(await app.exec(() => document.documentElement.style.getPropertyValue("--accent")), "#fb7185");
      await waitFor(() => paneBackground(app), (c) => c === "rgb(40, 42, 54)", "the stored Dracula theme is not drawn", 10000);
      // Later changes still apply in the window, and the notice is not repeated.
      await palette(app, "Nord");
      await waitFor(() => paneBackground(app), (c) => c === "rgb(46, 52, 64)", "Nord was not applied", 10000);
      assert.deepEqual(await notices(app), shown);
    });
  } finally {
    spawnSync("chattr", ["-i", dir]);
    fs.rmSync(home, { recursive: true, force: true });
  }
});
