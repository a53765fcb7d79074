// Keyboard-only use of the frame: the tab keys of other Linux terminals, the tab row, the tab menu
// and the settings panel, walked without the pointer; every key lands where it should.

import assert from "node:assert/strict";

import { appTest } from "./lib/app.mjs";
import { sleep, waitFor } from "./lib/wait.mjs";
import { xdotool } from "./lib/x11.mjs";
import { tabs } from "./frame-lib.mjs";
import { firstLivePane, panes, waitUntil } from "./pane-lib.mjs";

/** What has the keyboard: the tab's id, a menu item's or control's name, the terminal's tab, or the tag. */
function focused(app) {
  return app.exec(() => {
    const el = document.activeElement;
    if (!el || el === document.body) return { where: "nothing" };
    const tab = el.closest(".torvo-tab");
    const slot = el.closest("[data-leaf-slot]");
    if (el.closest(".torvo-tab-menu")) return { where: "menu", name: el.getAttribute("aria-label") ?? el.textContent.trim() };
    if (el.closest(".torvo-sidebar")) return { where: "panel", name: el.getAttribute("aria-label") ?? el.textContent.trim() };
    if (el.classList.contains("torvo-tab-name-input")) return { where: "rename" };
    if (tab) return { where: "tab", id: tab.getAttribute("data-tab-id") };
    if (el.classList.contains("torvo-newtab")) return { where: "new-tab button" };
    if (slot) return { where: "terminal" };
    return { where: el.tagName };
  });
}

const key = async (...keys) => {
  for (const k of keys) {
    xdotool("key", k);
    await sleep(150);
  }
};

appTest("the tab keys switch and move tabs, and never reach the shell", async (app) => {
  await firstLivePane(app);
  xdotool("key", "ctrl+shift+t");
  await waitUntil(() => panes(app, 5), (l) => l.length === 2 && l.every((p) => p.sessionId && p.lines.some((x) => x.trim())), "a second tab");
  const [a, b] = await tabs(app);
  const state = async () => (await tabs(app)).map((t) => (t.active ? `*${t.id}` : t.id));
  const steps = [
    ["ctrl+Prior", [`*${a.id}`, b.id]],
    ["ctrl+Next", [a.id, `*${b.id}`]],
    ["ctrl+Tab", [`*${a.id}`, b.id]], // round from the last to the first
    ["ctrl+shift+Tab", [a.id, `*${b.id}`]],
    ["ctrl+shift+Prior", [`*${b.id}`, a.id]], // the active tab moves left
    ["ctrl+shift+Prior", [`*${b.id}`, a.id]], // and stops at the start
    ["ctrl+shift+Next", [a.id, `*${b.id}`]],
  ];
  for (const [chord, want] of steps) {
    xdotool("key", chord);
    await waitFor(state, (s) => JSON.stringify(s) === JSON.stringify(want), `after ${chord}`);
  }
  // The shell of each tab saw none of those keys: its line holds only what is typed now.
  for (const chord of ["ctrl+Prior", "ctrl+Next"]) {
    await sleep(200);
    xdotool("type", "--delay", "30", "echo =$((6*7))=");
    xdotool("key", "Return");
    xdotool("key", chord);
  }
  const lines = (await panes(app, 40)).map((p) => p.lines.map((l) => l.trimEnd()));
  for (const l of lines) assert.ok(l.includes("=42="), `a tab's shell got stray keys: ${JSON.stringify(l.slice(-4))}`);
});

appTest("a keyboard-only walk: into the tab row, through the tab menu, renaming, and round the panel", async (app) => {
  await firstLivePane(app);
  xdotool("key", "ctrl+shift+t");
  await waitUntil(() => panes(app, 5), (l) => l.length === 2 && l.every((p) => p.sessionId && p.lines.some((x) => x.trim())), "a second tab");
  const [a, b] = await tabs(app);
  const now = () => focused(app);
  const at = (want, what) => waitFor(now, (f) => Object.entries(want).every(([k, v]) => f[k] === v), what);
  let n = 0;
  const lineReaches = async (tabId, what) => {
    const mark = `walk${++n}`;
    await sleep(200);
    xdotool("type", "--delay", "30", `echo ${mark} ok`);
    xdotool("key", "Return");
    await waitUntil(() => panes(app, 40), (l) => l.some((p) => p.tabId === tabId && p.lines.some((x) => x.trimEnd() === `${mark} ok`)),
      `the line typed after ${what} reached the shell of ${tabId}`);
  };

  // F6 puts the keyboard on the active tab; the arrows move along the row; Enter selects.
  await key("F6");
  await at({ where: "tab", id: b.id }, "F6 focused the active tab");
  await key("Right");
  await at({ where: "new-tab button" }, "Right reached the new-tab button");
  await key("Right");
  await at({ where: "tab", id: a.id }, "Right went round to the first tab");
  assert.equal((await tabs(app)).find((t) => t.active).id, b.id, "moving along the row selected a tab");
  await key("Return");
  await waitFor(() => tabs(app), (l) => l[0].active, "Enter selected the first tab");
  await at({ where: "terminal" }, "Enter handed the keyboard to the tab's terminal");
  await lineReaches(a.id, "Enter on a tab");

  // Shift+F10 opens the tab menu on the focused tab; the arrows move in it, Enter chooses.
  await key("F6", "shift+F10");
  await at({ where: "menu" }, "the tab menu took the keyboard");
  const first = await now();
  await key("Down");
  const second = await now();
  assert.notEqual(second.name, first.name, "Down did not move in the menu");
  await key("Up");
  assert.deepEqual(await now(), first, "Up did not move back");
  await key("End");
  await at({ where: "menu", name: "Close tab" }, "End reached the last item");
  await key("Up", "Return");
  await at({ where: "rename" }, "Enter on \"Rename tab\" opened the name field");
  xdotool("type", "--delay", "30", "walked");
  await key("Return");
  await waitFor(() => tabs(app), (l) => l[0].label === "walked", "the tab was renamed");
  await at({ where: "terminal" }, "the keyboard went back to the terminal after renaming");
  await lineReaches(a.id, "renaming");

  // The Menu key opens the menu too; Escape leaves it, back to typing.
  await key("F6", "Menu");
  await at({ where: "menu" }, "the Menu key opened the tab menu");
  await key("Escape");
  await at({ where: "terminal" }, "Escape left the menu for the terminal");
  await lineReaches(a.id, "Escape in the tab menu");

  // Escape in the tab row goes back to typing as well.
  await key("F6");
  await at({ where: "tab", id: a.id }, "F6 again");
  await key("Escape");
  await at({ where: "terminal" }, "Escape left the tab row");
  await lineReaches(a.id, "Escape in the tab row");

  // Ctrl+, opens the panel with the keyboard in it; Tab goes round inside it; Escape leaves.
  await key("ctrl+comma");
  await at({ where: "panel", name: "Settings" }, "the panel took the keyboard");
  const stops = await app.exec(() => [...document.querySelectorAll(".torvo-sidebar button, .torvo-sidebar input, .torvo-sidebar select")]
    .filter((el) => !el.disabled && el.tabIndex >= 0 && !el.closest("[inert]")).length);
  const seen = new Set();
  for (let i = 0; i < stops; i++) {
    xdotool("key", "Tab");
    const f = await now();
    assert.equal(f.where, "panel", `Tab ${i + 1} of ${stops} left the panel: ${JSON.stringify(f)}`);
    seen.add(f.name);
  }
  await at({ where: "panel", name: "Settings" }, `Tab went round the panel's ${stops} controls back to the first`);
  assert.ok(seen.has("Reset all settings to defaults") && seen.has("About"), "Tab skipped controls");
  await key("shift+Tab");
  await at({ where: "panel", name: "Reset all settings to defaults" }, "Shift+Tab went round backwards");
  await key("Escape");
  await waitFor(() => app.exec(() => document.querySelector(".torvo-sidebar").getAttribute("data-open")), (v) => v === "false", "Escape closed the panel");
  await at({ where: "terminal" }, "Escape gave the keyboard back to the terminal");
  await lineReaches(a.id, "the panel");
}, { timeout: 180000 });
