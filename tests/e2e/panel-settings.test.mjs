// The settings panel in the real application: every switch and slider writes its setting, the values
// survive a restart, the reset asks first, and the About page's feedback link names this platform.

import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { test } from "node:test";
import { Key } from "selenium-webdriver";

import { appTest, startApp } from "./lib/app.mjs";
import { waitFor } from "./lib/wait.mjs";
import { clickElement, fakeBrowser, find } from "./frame-lib.mjs";
import { ctrlShift, firstLivePane } from "./pane-lib.mjs";

const KEY = "torvo.settings";
const stored = async (app) => JSON.parse((await app.exec((key) => localStorage.getItem(key), KEY)) ?? "null");
const sw = (name) => `.torvo-sidebar [role="switch"][aria-label="${name}"]`;
const slider = (name) => `.torvo-sidebar input.torvo-slider[aria-label="${name}"]`;

// Flipped in this order: the dock switch exists only while the quick terminal is on.
const SWITCHES = [
  ["Vignette", "vignette", true],
  ["CRT scanlines", "crt", true],
  ["Text glow", "glow", true],
  ["Font ligatures", "fontLigatures", false],
  ["Blink", "cursorBlink", false],
  ["Copy on select", "copyOnSelect", true],
  ["Right-click paste", "rightClickPaste", false],
  ["Confirm multi-line paste", "confirmMultiLinePaste", false],
  ["Programs set clipboard", "programClipboard", false],
  ["Enhanced keyboard", "keyboardProtocol", false],
  ["Inline images", "inlineImages", false],
  ["Save TUI history", "saveAltScreenToScrollback", false],
  ["Drop down from top", "quickTerminalDock", true],
  ["Quick terminal", "quickTerminal", false],
];
const SLIDERS = [
  ["Scanline intensity", "crtIntensity", Key.HOME, 1, "1%"],
  ["Glow intensity", "glowIntensity", Key.END, 100, "100%"],
  ["Font size", "fontSize", Key.END, 22, "22px"],
  ["Scrollback", "scrollback", Key.HOME, 1000, "1k"],
];

async function openPanel(app) {
  await app.driver.actions().keyDown(Key.CONTROL).sendKeys(",").keyUp(Key.CONTROL).perform();
  // Open and slid fully into place, so that presses land on it.
  await waitFor(
    () => app.exec(() => {
      const panel = document.querySelector(".torvo-sidebar");
      return panel?.getAttribute("data-open") === "true" && panel.getBoundingClientRect().right === window.innerWidth;
    }),
    (v) => v,
    "panel open",
  );
}

async function withApp(home, fn) {
  const env = { HOME: home, XDG_DATA_HOME: path.join(home, ".local/share"), XDG_CONFIG_HOME: path.join(home, ".config") };
  const app = await startApp({ env });
  try {
    await firstLivePane(app);
    await fn(app);
  } catch (err) {
    console.error(`# screenshots: ${(await app.screenshot("panel-settings")).join(", ")}`);
    console.error(`# application output:\n${app.logTail()}`);
    throw err;
  } finally {
    await app.stop();
  }
}

test("every switch and slider writes its setting and survives a restart; the reset asks first", { timeout: 240000 }, async () => {
  const home = fs.mkdtempSync(path.join(os.tmpdir(), "torvo-e2e-panel-"));
  try {
    await withApp(home, async (app) => {
      await openPanel(app);
      for (const [label, field, want] of SWITCHES) {
        await clickElement(app, sw(label));
        await waitFor(() => stored(app), (r) => r?.[field] === want, `${label} wrote ${field} = ${want}`);
      }
      for (const [label, field, key, want, shown] of SLIDERS) {
        const input = await find(app, slider(label));
        await input.sendKeys(key);
        await waitFor(() => stored(app), (r) => r?.[field] === want, `${label} wrote ${field} = ${want}`);
        assert.equal(await app.exec((sel) => document.querySelector(sel).parentElement.textContent, slider(label)), shown);
      }
      // Back up the panel: the cursor style row has scrolled under the panel's header by now.
      const radio = '.torvo-sidebar [role="radio"][aria-checked="false"]:nth-child(2)';
      await app.exec((sel) => document.querySelector(sel).scrollIntoView({ block: "center" }), radio);
      await clickElement(app, radio);
      await waitFor(() => stored(app), (r) => r?.cursorStyle === "block", "cursor style block");
      // Zen mode last: it hides the panel.
      await clickElement(app, sw("Zen mode"));
      await waitFor(() => app.exec(() => document.querySelector(".torvo-titlebar") === null), (v) => v, "zen mode on");
      assert.equal((await stored(app))?.zenMode, false, "zen is the window's own, never stored");
    });

    await withApp(home, async (app) => {
      // A new window starts with its chrome, whatever zen the last one was in.
      await waitFor(() => app.exec(() => document.querySelector(".torvo-titlebar") !== null), (v) => v, "the title bar at start");
      assert.equal(await app.exec(() => document.querySelector(".torvo-zen-toast")), null);
      await openPanel(app);
      // The dock switch is shown only while the quick terminal is on, which it no longer is.
      const checked = (label) => app.exec((sel) => document.querySelector(sel)?.getAttribute("aria-checked") ?? "absent", sw(label));
      for (const [label, , want] of SWITCHES) {
        assert.equal(await checked(label), label === "Drop down from top" ? "absent" : String(want), label);
      }
      for (const [label, , , want] of SLIDERS) {
        assert.equal(await app.exec((sel) => document.querySelector(sel).value, slider(label)), String(want), label);
      }

      // Declining the confirmation changes nothing; accepting restores every default.
      const before = await stored(app);
      await clickElement(app, ".torvo-reset-button");
      const title = await find(app, ".torvo-dialog-title");
      // WebDriver reads no text while the dialog is still fading in.
      assert.equal(await waitFor(() => title.getText(), (t) => t !== "", "the dialog's title shown"), "Reset all Torvo settings to defaults?");
      await clickElement(app, ".torvo-dialog-cancel");
      await waitFor(() => app.exec(() => document.querySelector(".torvo-dialog") === null), (v) => v, "Cancel closed the dialog");
      assert.deepEqual(await stored(app), before);
      await clickElement(app, ".torvo-reset-button");
      await find(app, ".torvo-dialog-confirm");
      await clickElement(app, ".torvo-dialog-confirm");
      const defaults = await waitFor(() => stored(app), (r) => r?.fontSize === 13, "defaults restored");
      assert.deepEqual(
        SWITCHES.map(([, field]) => defaults[field]),
        SWITCHES.map(([, , want]) => !want),
      );
      assert.deepEqual([defaults.crtIntensity, defaults.glowIntensity, defaults.scrollback, defaults.zenMode], [45, 55, 10000, false]);
    });
  } finally {
    fs.rmSync(home, { recursive: true, force: true });
  }
});

const browser = fakeBrowser();
test.after(() => browser.remove());

appTest("the About page's feedback link opens in the default browser with app, version and os=linux", async (app) => {
  await app.ready();
  await firstLivePane(app);
  await openPanel(app);
  await clickElement(app, ".torvo-sidebar .torvo-panel-tab:nth-child(2)");
  await waitFor(() => app.exec(() => document.querySelector(".torvo-about-view")?.closest("[data-selected]")?.getAttribute("data-selected")),
    (v) => v === "true", "the About view selected");
  const about = await app.exec(() => ({
    version: document.querySelector(".torvo-about-version").textContent,
    rows: [...document.querySelectorAll(".torvo-built-row .torvo-panel-row-label")].map((e) => e.textContent),
  }));
  assert.equal(about.version, "v0.2.7");
  assert.equal(about.rows.length, 7);
  await clickElement(app, ".torvo-link-row");
  const [opened] = await waitFor(() => browser.opened(), (l) => l.length > 0, "the browser got the feedback address");
  const url = new URL(opened);
  assert.equal(url.protocol, "https:");
  assert.deepEqual(Object.fromEntries(url.searchParams), { app: "torvo", v: "0.2.7", os: "linux" });
}, { env: browser.env });
