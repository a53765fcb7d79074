// Opening and closing the side panel: the chord, the Settings button, Escape, outside presses
// (the title bar does not count as outside), and zen mode, which hides the frame and the panel.

import assert from "node:assert/strict";
import { Key } from "selenium-webdriver";

import { appTest } from "./lib/app.mjs";
import { sleep, waitFor } from "./lib/wait.mjs";
import { xdotool } from "./lib/x11.mjs";
import { clickAt, mainWindow, screenPoint } from "./frame-lib.mjs";
import { ctrlShift, firstLivePane, panes, run, waitUntil } from "./pane-lib.mjs";

// "true" only once the panel has slid fully into place, so that pointer presses land on it.
const panelOpen = (app) =>
  app.exec(() => {
    const panel = document.querySelector(".torvo-sidebar");
    if (!panel) return "absent";
    const open = panel.getAttribute("data-open");
    return open === "true" && panel.getBoundingClientRect().right !== window.innerWidth ? "sliding" : open;
  });
const until = (app, want, what) => waitFor(() => panelOpen(app), (v) => v === want, what);

appTest("the panel opens by chord and button, closes on Escape and outside presses, not on the title bar", async (app) => {
  const win = await mainWindow(app);
  await firstLivePane(app);
  assert.equal(await panelOpen(app), "false");

  // Ctrl+, from the terminal opens it; the same chord closes it.
  await app.driver.actions().keyDown(Key.CONTROL).sendKeys(",").keyUp(Key.CONTROL).perform();
  await until(app, "true", "opened by Ctrl+,");
  await app.driver.actions().keyDown(Key.CONTROL).sendKeys(",").keyUp(Key.CONTROL).perform();
  await until(app, "false", "closed by Ctrl+,");

  // The Settings button toggles it; a press elsewhere in the title bar leaves it open.
  const settings = await screenPoint(app, win, ".torvo-settings-btn");
  await clickAt(settings);
  await until(app, "true", "opened by the Settings button");
  assert.equal(await app.exec(() => document.querySelector(".torvo-settings-btn").getAttribute("aria-pressed")), "true");
  await clickAt(await screenPoint(app, win, ".torvo-tabbar .torvo-tab"));
  await clickAt(await screenPoint(app, win, ".torvo-brand-mark"));
  assert.equal(await panelOpen(app), "true", "a title-bar press closed the panel");
  await clickAt(settings);
  await until(app, "false", "closed by the Settings button");

  // Escape and an outside press (in the pane area) close it.
  await clickAt(settings);
  await until(app, "true", "open again");
  await app.driver.actions().sendKeys(Key.ESCAPE).perform();
  await until(app, "false", "closed by Escape");
  await clickAt(settings);
  await until(app, "true", "open again");
  await clickAt(await screenPoint(app, win, ".torvo-pane-area", 0.2, 0.5));
  await until(app, "false", "closed by a press in the panes");

  // The close button.
  await clickAt(settings);
  await until(app, "true", "open again");
  await clickAt(await screenPoint(app, win, '.torvo-sidebar [aria-label="Close panel"]'));
  await until(app, "false", "closed by its close button");
});

appTest("zen mode hides the title bar and the panel and shows its toast; leaving brings the frame back closed", async (app) => {
  const win = await mainWindow(app);
  await firstLivePane(app);
  await clickAt(await screenPoint(app, win, ".torvo-settings-btn"));
  await until(app, "true", "panel open");

  // The panel's own Zen switch.
  await clickAt(await screenPoint(app, win, '.torvo-sidebar [role="switch"][aria-label="Zen mode"]'));
  const zen = await waitFor(
    () => app.exec(() => ({
      titlebar: document.querySelector(".torvo-titlebar") !== null,
      panel: document.querySelector(".torvo-sidebar") !== null,
      toast: document.querySelector('.torvo-zen-toast[role="status"]')?.textContent ?? null,
      strip: document.querySelector(".torvo-zen-strip")?.title ?? null,
    })),
    (s) => !s.titlebar && !s.panel,
    "zen mode hid the frame",
  );
  assert.equal(zen.toast, "Zen mode — Ctrl + Shift + Z to exit");
  assert.equal(zen.strip, "Drag to move (Ctrl+Shift+Z to exit zen)");
  // The toast goes by itself.
  await waitFor(() => app.exec(() => document.querySelector(".torvo-zen-toast") === null), (v) => v, "the toast went away");

  // The chord leaves zen mode: the title bar is back, the panel closed.
  await clickAt(await screenPoint(app, win, ".torvo-pane-area"));
  await ctrlShift(app, "z");
  await waitFor(() => app.exec(() => document.querySelector(".torvo-titlebar") !== null), (v) => v, "the title bar is back");
  assert.equal(await panelOpen(app), "false");
});

appTest("Escape typed in the terminal closes the open panel and stays out of the shell; with no panel the shell gets it", async (app) => {
  const win = await mainWindow(app);
  await firstLivePane(app);
  const lastLines = async () => (await panes(app, 6))[0].lines.map((l) => l.trimEnd());
  // The shell reads one key and shows what it got.
  await run(app, "read -rsn1 k; echo \"got<$(printf %q \"$k\")>\"");
  await sleep(300);
  // The Settings button leaves the keyboard in the terminal (Ctrl+, would put it in the panel).
  await clickAt(await screenPoint(app, win, ".torvo-settings-btn"));
  await until(app, "true", "opened by the button with the keyboard left in the terminal");
  await waitFor(() => app.exec(() => document.activeElement?.closest(".xterm") !== null), (v) => v, "focus in the terminal");
  xdotool("key", "Escape");
  await until(app, "false", "Escape from the terminal closed the panel");
  xdotool("type", "x");
  await waitUntil(lastLines, (l) => l.includes("got<x>"), "the shell's read got the next key, not the Escape");

  await run(app, "read -rsn1 k; echo \"got<$(printf %q \"$k\")>\"");
  await sleep(300);
  xdotool("key", "Escape");
  await waitUntil(lastLines, (l) => l.includes("got<$'\\E'>"), "with no panel open, Escape reached the shell");
});
