// "Restore tabs on start": quitting keeps every window's tabs, names, colours, splits with their
// shares, the active tab and each pane's directory, and the next start brings them back; a record
// that cannot be read gives one tab and says so.

import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { test } from "node:test";
import { Key } from "selenium-webdriver";

import { startApp } from "./lib/app.mjs";
import { waitFor } from "./lib/wait.mjs";
import { clickAt, drag, find, mainWindow, screenPoint, tabSelector, tabs } from "./frame-lib.mjs";
import { ctrlShift, firstLivePane, hasLine, panes, run, waitUntil } from "./pane-lib.mjs";

const homeEnv = (home) => ({ HOME: home, XDG_DATA_HOME: path.join(home, ".local/share"), XDG_CONFIG_HOME: path.join(home, ".config") });
const dataDir = (home) => path.join(home, ".local/share/torvo");
const recordFile = (home) => path.join(dataDir(home), "workspace.json");

/** Runs `fn(app)` in a Torvo on `home`, then quits it; on failure prints its output. */
async function withApp(home, fn) {
  const app = await startApp({ env: homeEnv(home) });
  try {
    await fn(app);
  } catch (err) {
    console.error(`# application output:\n${app.logTail()}`);
    await app.screenshot(`workspace-restore ${err.message.slice(0, 40)}`);
    throw err;
  } finally {
    await app.stop();
  }
}

/** The share of the first pane of the active tab's split, from the slots on screen. */
const firstShare = (app) =>
  app.exec(() => {
    const layer = document.querySelector('.torvo-tab-layer[data-active="true"]');
    const slots = [...(layer?.querySelectorAll("[data-leaf-slot]") ?? [])].map((s) => s.getBoundingClientRect());
    return slots.length === 2 ? slots[0].width / (slots[0].width + slots[1].width) : null;
  });

async function paletteCommand(app, text) {
  await ctrlShift(app, "p");
  await app.driver.actions().sendKeys(text).perform();
  await app.driver.actions().sendKeys(Key.ENTER).perform();
}

test("quitting and starting again brings the tabs, splits and directories back; an unreadable record gives one tab", { timeout: 240000 }, async () => {
  const home = fs.mkdtempSync(path.join(os.tmpdir(), "torvo-e2e-restore-"));
  fs.mkdirSync(dataDir(home), { recursive: true });
  fs.writeFileSync(path.join(dataDir(home), "settings.json"), JSON.stringify({ restoreTabs: true }));
  try {
    let share = 0;
    await withApp(home, async (app) => {
      const win = await mainWindow(app);
      await firstLivePane(app);
      // Tab 1: split side by side, the separator dragged to about a third.
      await ctrlShift(app, "d");
      await waitUntil(() => panes(app, 5), (l) => l.length === 2 && l.every((p) => p.sessionId), "the split's second shell");
      const sep = await screenPoint(app, win, ".torvo-separator");
      await drag(sep, { x: sep.x - 250, y: sep.y });
      share = await waitFor(() => firstShare(app), (s) => s !== null && s < 0.42, "the dragged share");
      // Tab 2: renamed, coloured, in /tmp; it stays the active tab.
      await ctrlShift(app, "t");
      await waitUntil(() => panes(app, 5), (l) => l.length === 3 && l.every((p) => p.sessionId && p.lines.some((x) => x.trim())), "the second tab's prompt");
      await run(app, "cd /tmp && echo MOVED");
      await waitUntil(() => panes(app), (l) => l.some((p) => hasLine(p.lines, "MOVED")), "the shell in /tmp");
      const second = (await tabs(app))[1];
      await clickAt(await screenPoint(app, win, tabSelector(second.id)), { repeat: 2 });
      const input = await find(app, 'input[aria-label="Tab name"]');
      // The field opens with its text selected: typing replaces it.
      await input.sendKeys("logs", Key.ENTER);
      await waitFor(() => tabs(app), (t) => t[1].label === "logs", "the renamed second tab");
      await paletteCommand(app, "Tab colour: Orange");
      await waitFor(() => tabs(app), (t) => t[1].label === "logs" && t[1].color === "#fb923c" && t[1].active, "the renamed, orange, active second tab");
      // A second window, in /var.
      const firstHandle = await app.driver.getWindowHandle();
      await ctrlShift(app, "n");
      const handles = await waitFor(() => app.driver.getAllWindowHandles(), (h) => h.length === 2, "the second window", 30000);
      await app.driver.switchTo().window(handles.find((h) => h !== firstHandle));
      await firstLivePane(app);
      await run(app, "cd /var && echo MOVED");
      await waitUntil(() => panes(app), (l) => hasLine(l[0].lines, "MOVED"), "the second window's shell in /var");
      await app.driver.switchTo().window(firstHandle);
    });

    const record = JSON.parse(fs.readFileSync(recordFile(home), "utf8"));
    assert.equal(record.version, 1);
    assert.equal(record.windows.length, 2);

    await withApp(home, async (app) => {
      await app.ready();
      const shown = await waitFor(() => tabs(app), (t) => t.length === 2 && t[1].active, "two tabs, the second active");
      assert.equal(shown[1].label, "logs");
      assert.equal(shown[1].color, "#fb923c");
      // The second tab's shell starts in /tmp; programs are not restarted, so nothing of before shows.
      await run(app, "pwd");
      const list = await waitUntil(() => panes(app), (l) => l.length === 3 && l.some((p) => hasLine(p.lines, "/tmp")), "the restored pane in /tmp");
      assert.ok(!list.some((p) => p.lines.some((x) => x.includes("MOVED"))), "no output of the last session");
      // The first tab: a side-by-side split at the share it was left with.
      await app.driver.actions().keyDown(Key.CONTROL).sendKeys(Key.PAGE_UP).keyUp(Key.CONTROL).perform();
      const again = await waitFor(() => firstShare(app), (s) => s !== null, "the first tab's split on screen");
      assert.ok(Math.abs(again - share) < 0.03, `share ${again} instead of ${share}`);
      // The second window comes back too, in its own directory.
      const firstHandle = await app.driver.getWindowHandle();
      const handles = await waitFor(() => app.driver.getAllWindowHandles(), (h) => h.length === 2, "the second window back", 30000);
      await app.driver.switchTo().window(handles.find((h) => h !== firstHandle));
      await firstLivePane(app);
      await run(app, "pwd");
      await waitUntil(() => panes(app), (l) => hasLine(l[0].lines, "/var"), "the second window's pane in /var");
    });

    // A damaged record: one tab, as on a first start, and a notice saying why.
    fs.writeFileSync(recordFile(home), '{"version":1,"windows":[{"tabs":');
    await withApp(home, async (app) => {
      await firstLivePane(app);
      assert.equal((await tabs(app)).length, 1);
      const notice = await waitFor(
        () => app.exec(() => [...document.querySelectorAll(".torvo-notice")].map((n) => n.textContent)),
        (n) => n.length > 0,
        "a notice",
      );
      assert.deepEqual(notice, ["The tabs of the last session could not be read: starting with a new tab"]);
    });
  } finally {
    fs.rmSync(home, { recursive: true, force: true });
  }
});
