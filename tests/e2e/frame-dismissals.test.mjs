// The keyboard after every dismissal: whatever closed (the panel, a menu, the picker, a dialog, a
// tab under the middle button), the next typed line reaches the active pane's shell.

import assert from "node:assert/strict";

import { appTest } from "./lib/app.mjs";
import { sleep, waitFor } from "./lib/wait.mjs";
import { xdotool } from "./lib/x11.mjs";
import { clickAt, mainWindow, screenPoint, tabSelector, tabs } from "./frame-lib.mjs";
import { firstLivePane, panes, waitUntil } from "./pane-lib.mjs";

appTest("after each dismissal a typed line reaches the active pane's shell", async (app) => {
  const win = await mainWindow(app);
  await firstLivePane(app);
  const [first] = await tabs(app);
  const exists = (css) => app.exec((c) => document.querySelector(c) !== null, css);
  const gone = (css, what) => waitFor(() => exists(css), (v) => !v, what);
  const shown = (css, what) => waitFor(() => exists(css), (v) => v, what);
  const panelOpen = (want, what) =>
    waitFor(() => app.exec(() => document.querySelector(".torvo-sidebar")?.getAttribute("data-open")), (v) => v === want, what);
  const focusIn = (css) => app.exec((c) => document.activeElement?.closest(c) !== null, css);

  // Real keys, typed where the keyboard is. The line has a blank in it: a blank on a focused tab or
  // button would act on it instead of reaching the shell.
  const typeLine = async (mark) => {
    await sleep(300);
    xdotool("type", "--delay", "40", `echo ${mark} done`);
    xdotool("key", "Return");
  };
  const lineReachedActivePane = (mark, what) =>
    waitUntil(
      async () => {
        const active = (await tabs(app)).find((t) => t.active)?.id;
        return (await panes(app, 40)).filter((p) => p.tabId === active).flatMap((p) => p.lines.map((l) => l.trimEnd()));
      },
      (lines) => lines.includes(`${mark} done`),
      `the line typed after ${what} reached the active pane's shell`,
    );

  const openPanelAndUseSwitch = async () => {
    xdotool("key", "ctrl+comma");
    await panelOpen("true", "the panel opened");
    // A switch used twice leaves the setting as it was, with the focus on the switch.
    await clickAt(await screenPoint(app, win, '.torvo-sidebar [aria-label="Copy on select"]'));
    await clickAt(await screenPoint(app, win, '.torvo-sidebar [aria-label="Copy on select"]'));
    await sleep(200);
    assert.ok(await focusIn(".torvo-sidebar"), "the used switch kept the keyboard in the panel");
  };
  const secondTab = async () => {
    xdotool("key", "ctrl+shift+t");
    const list = await waitFor(() => tabs(app), (l) => l.length === 2 && l[1].active, "a second tab");
    await waitUntil(() => panes(app, 5), (l) => l.length === 2 && l.every((p) => p.sessionId && p.lines.some((x) => x.trim())), "its prompt");
    return list[1];
  };

  const dismissals = [
    ["Escape closing the panel after a switch in it was used", async () => {
      await openPanelAndUseSwitch();
      xdotool("key", "Escape");
      await panelOpen("false", "Escape closed the panel");
    }],
    ["Ctrl+, closing the panel after a switch in it was used", async () => {
      await openPanelAndUseSwitch();
      xdotool("key", "ctrl+comma");
      await panelOpen("false", "Ctrl+, closed the panel");
    }],
    ["Escape dismissing the tab menu", async () => {
      await clickAt(await screenPoint(app, win, tabSelector(first.id)), { button: 3 });
      await shown(".torvo-tab-menu", "the tab menu");
      xdotool("key", "Escape");
      await gone(".torvo-tab-menu", "Escape closed the tab menu");
    }],
    ["Escape dismissing the shell picker", async () => {
      await clickAt(await screenPoint(app, win, ".torvo-newtab"), { button: 3 });
      await shown(".torvo-shell-picker", "the shell picker");
      // The + button's tooltip would cover the picker's heading.
      assert.equal(await app.exec(() => document.querySelector(".torvo-newtab").getAttribute("title")), null);
      xdotool("key", "Escape");
      await gone(".torvo-shell-picker", "Escape closed the picker");
    }],
    ["Escape dismissing the reset dialog", async () => {
      xdotool("key", "ctrl+comma");
      await panelOpen("true", "the panel opened");
      await app.exec(() => document.querySelector(".torvo-reset-button").scrollIntoView({ block: "center" }));
      await sleep(300);
      await clickAt(await screenPoint(app, win, ".torvo-reset-button"));
      await shown(".torvo-dialog", "the reset dialog");
      xdotool("key", "Escape");
      await gone(".torvo-dialog", "Escape closed the reset dialog");
    }],
    ["a middle click closing an inactive tab", async () => {
      // The panel left open by the reset dialog goes first; its Escape does not reach the shell.
      xdotool("key", "Escape");
      await panelOpen("false", "the panel closed");
      const second = await secondTab();
      xdotool("key", "ctrl+1");
      await waitFor(() => tabs(app), (l) => l[0].active, "back on the first tab");
      await clickAt(await screenPoint(app, win, tabSelector(second.id)), { button: 2 });
      await waitFor(() => tabs(app), (l) => l.length === 1, "the middle click closed the tab");
    }],
    ["Escape dismissing the window-close dialog", async () => {
      await secondTab();
      xdotool("type", "--delay", "40", "sleep 100");
      xdotool("key", "Return");
      await sleep(500);
      xdotool("key", "ctrl+1");
      await waitFor(() => tabs(app), (l) => l[0].active, "back on the first tab");
      await clickAt(await screenPoint(app, win, '.torvo-winbtn[aria-label="Close"]'));
      await shown(".torvo-dialog", "the window-close dialog");
      xdotool("key", "Escape");
      await gone(".torvo-dialog", "Escape closed the dialog");
    }],
  ];
  let n = 0;
  for (const [what, dismiss] of dismissals) {
    await dismiss();
    const mark = `mark${++n}`;
    await typeLine(mark);
    await lineReachedActivePane(mark, what);
  }
  assert.equal((await tabs(app)).length, 2, "a typed blank opened or closed a tab");
}, { timeout: 240000 });
