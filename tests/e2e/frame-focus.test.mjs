// The keyboard after the frame's own controls: each click on them leaves the typing to the active
// terminal (tab colour menu, Settings button, panel close, zen switch, banner Dismiss, a tab's close).

import http from "node:http";
import { after, before } from "node:test";

import { appTest } from "./lib/app.mjs";
import { sleep, waitFor } from "./lib/wait.mjs";
import { xdotool } from "./lib/x11.mjs";
import { clickAt, mainWindow, screenPoint, tabSelector, tabs } from "./frame-lib.mjs";
import { firstLivePane, panes, waitUntil } from "./pane-lib.mjs";

const server = http.createServer((req, res) => {
  res.writeHead(200, { "Content-Type": "application/json" });
  res.end(JSON.stringify({ torvo: { version: "9.9.9", url: "https://torvo.dev/download" } }));
});
let endpoint;
before(async () => {
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  endpoint = `http://127.0.0.1:${server.address().port}/releases/latest.json`;
});
after(() => server.close());

appTest("typing right after each click on the frame's controls reaches the shell", async (app) => {
  const win = await mainWindow(app);
  await firstLivePane(app);
  const [first] = await tabs(app);
  const panelOpen = () => app.exec(() => document.querySelector(".torvo-sidebar")?.getAttribute("data-open") ?? "absent");
  const panelSteady = (want) => waitFor(async () => (await panelOpen()) === want && (await app.exec(() =>
    document.querySelector(".torvo-sidebar").getBoundingClientRect().right)), (v) => v !== false, `panel ${want}`);

  // Real keys, typed where the keyboard is; the shell echoes a marker only if it got them.
  let n = 0;
  const typingReachesShell = async (after) => {
    await sleep(300);
    const mark = `typed${++n}`;
    xdotool("type", "--delay", "40", `echo ${mark}x`);
    xdotool("key", "Return");
    await waitUntil(async () => (await panes(app, 40)).flatMap((p) => p.lines.map((l) => l.trimEnd())),
      (lines) => lines.includes(`${mark}x`), `typing after ${after} reached the shell`);
  };

  const steps = [
    ["a tab colour from the menu", async () => {
      await clickAt(await screenPoint(app, win, tabSelector(first.id)), { button: 3 });
      await clickAt(await screenPoint(app, win, '.torvo-tab-menu [aria-label="Violet"]'));
    }],
    ["the Settings button, twice", async () => {
      await clickAt(await screenPoint(app, win, ".torvo-settings-btn"));
      await panelSteady("true");
      await clickAt(await screenPoint(app, win, ".torvo-settings-btn"));
      await panelSteady("false");
    }],
    ["the Settings button, opening", async () => {
      await clickAt(await screenPoint(app, win, ".torvo-settings-btn"));
      await panelSteady("true");
    }],
    ["the panel's close button", async () => {
      await clickAt(await screenPoint(app, win, '.torvo-sidebar [aria-label="Close panel"]'));
      await panelSteady("false");
    }],
    ["the zen switch", async () => {
      await clickAt(await screenPoint(app, win, ".torvo-settings-btn"));
      await panelSteady("true");
      await clickAt(await screenPoint(app, win, '.torvo-sidebar [aria-label="Zen mode"]'));
      await waitFor(() => app.exec(() => document.querySelector(".torvo-titlebar") === null), (v) => v, "zen on");
    }],
    ["the banner's Dismiss", async () => {
      xdotool("key", "ctrl+shift+z");
      await waitFor(() => app.exec(() => document.querySelector(".torvo-titlebar") !== null), (v) => v, "zen off");
      await clickAt(await screenPoint(app, win, '.torvo-update-banner [aria-label="Dismiss"]'));
      await waitFor(() => app.exec(() => document.querySelector(".torvo-update-banner") === null), (v) => v, "dismissed");
    }],
    ["a tab's close button", async () => {
      await clickAt(await screenPoint(app, win, ".torvo-newtab"));
      const [, second] = await waitFor(() => tabs(app), (l) => l.length === 2, "a second tab");
      await waitUntil(() => panes(app, 5), (l) => l.length === 2 && l.every((p) => p.sessionId && p.lines.some((x) => x.trim())), "its prompt");
      await clickAt(await screenPoint(app, win, `${tabSelector(second.id)} .torvo-tab-close`));
      await waitFor(() => tabs(app), (l) => l.length === 1, "the second tab closed");
    }],
  ];
  for (const [what, act] of steps) {
    await act();
    await typingReachesShell(what);
  }
}, { timeout: 180000, env: { get TORVO_UPDATE_TEST_ENDPOINT() { return endpoint; } } });
