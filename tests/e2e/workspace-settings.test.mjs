// Settings in the real web view: written at start, changed through the UI, repaired and kept across a restart.

import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { test } from "node:test";
import { Key } from "selenium-webdriver";

import { startApp } from "./lib/app.mjs";
import { waitFor } from "./lib/wait.mjs";

const KEY = "torvo.settings";
const FIELDS = [
  "accent", "themeName", "customTheme", "zenMode", "fontFamily", "fontSize", "cursorStyle", "cursorBlink",
  "scrollback", "saveAltScreenToScrollback", "copyOnSelect", "rightClickPaste", "confirmMultiLinePaste", "programClipboard", "keyboardProtocol", "inlineImages", "defaultShellId", "vignette",
  "crt", "crtIntensity", "glow", "glowIntensity", "fontLigatures", "quickTerminal", "quickTerminalDock",
  "programNotifications", "longCommandNotify", "longCommandSeconds", "restoreTabs",
];

// The text is parsed here: objects returned through WebDriver do not keep their key order.
const storedRecord = async (app) => JSON.parse((await app.exec((key) => localStorage.getItem(key), KEY)) ?? "null");
const accentVar = (app) => app.exec(() => document.documentElement.style.getPropertyValue("--accent"));
const paneBackground = (app) =>
  app.exec(() => {
    const pane = document.querySelector(".torvo-pane");
    return pane ? getComputedStyle(pane).backgroundColor : null;
  });

/** Waits until `read(app)` gives `want` (compared as JSON). */
const waitForValue = (app, read, want, what) =>
  waitFor(() => read(app), (v) => JSON.stringify(v) === JSON.stringify(want), `${what}: expected ${JSON.stringify(want)}`, 10000);

/** Runs `fn` against an app started on a home folder that outlives it; on failure saves screenshots. */
async function withApp(home, fn) {
  const env = { HOME: home, XDG_DATA_HOME: path.join(home, ".local/share"), XDG_CONFIG_HOME: path.join(home, ".config") };
  const app = await startApp({ env });
  try {
    await app.ready();
    await fn(app);
  } catch (err) {
    console.error(`# screenshots: ${(await app.screenshot("workspace-settings")).join(", ")}`);
    console.error(`# application output:\n${app.logTail()}`);
    throw err;
  } finally {
    await app.stop();
  }
}

test("settings are written at start, follow UI changes and survive a restart repaired", { timeout: 180000 }, async () => {
  const home = fs.mkdtempSync(path.join(os.tmpdir(), "torvo-e2e-settings-"));
  try {
    await withApp(home, async (app) => {
      // The first start writes the whole default record back at once, fields in order.
      await app.driver.wait(async () => (await storedRecord(app)) !== null, 10000, "no settings record was written");
      const first = await storedRecord(app);
      assert.deepEqual(Object.keys(first), FIELDS);
      assert.equal(first.themeName, "Obsidian");
      assert.equal(await accentVar(app), "#34d399");
      await waitForValue(app, paneBackground, "rgb(10, 10, 11)", "Obsidian pane background");

      // A theme chosen from the palette is drawn and saved.
      await app.driver.actions().keyDown(Key.CONTROL).keyDown(Key.SHIFT).sendKeys("p").keyUp(Key.SHIFT).keyUp(Key.CONTROL).perform();
      await app.driver.actions().sendKeys("Nord").perform();
      await app.driver.actions().sendKeys(Key.ENTER).perform();
      await waitForValue(app, async (a) => (await storedRecord(a))?.themeName, "Nord", "saved theme");
      await waitForValue(app, paneBackground, "rgb(46, 52, 64)", "Nord pane background");
    });

    // A record damaged behind the UI's back (out of range, unknown field) is repaired at the next start.
    const file = path.join(home, ".local/share/torvo/settings.json");
    const record = JSON.parse(fs.readFileSync(file, "utf8"));
    fs.writeFileSync(file, JSON.stringify({ ...record, fontSize: 200, accent: "#fb7185", bogus: 1 }));

    await withApp(home, async (app) => {
      await waitForValue(app, paneBackground, "rgb(46, 52, 64)", "Nord pane background after restart");
      const record = await storedRecord(app);
      assert.equal(record.themeName, "Nord");
      assert.equal(record.fontSize, 72);
      assert.deepEqual(Object.keys(record), FIELDS, "the unknown field is gone from the stored record");
      assert.equal(await accentVar(app), "#fb7185");
      // The repaired value goes back to the file every process starts from.
      await waitFor(() => JSON.parse(fs.readFileSync(file, "utf8")).fontSize, (v) => v === 72, "the file kept the damaged size", 10000);
    });
  } finally {
    fs.rmSync(home, { recursive: true, force: true });
  }
});
