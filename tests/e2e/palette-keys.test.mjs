// Keyboard shortcuts and the command palette in the real application: chords typed through GTK.

import assert from "node:assert/strict";
import { Key } from "selenium-webdriver";

import { appTest } from "./lib/app.mjs";
import { findWindows, xprop } from "./lib/x11.mjs";
import { sleep } from "./lib/wait.mjs";
import { waitUntil } from "./pane-lib.mjs";

const panes = (app) => app.exec(() => window.__torvoPanes.list(40));

/** Tabs as the page shows them: leaf ids per tab layer, and which layer is active. */
const layers = (app) =>
  app.exec(() =>
    Array.from(document.querySelectorAll(".torvo-tab-layer")).map((layer) => ({
      active: layer.getAttribute("data-active") === "true",
      leaves: Array.from(layer.querySelectorAll("[data-leaf-slot]")).map((s) => s.getAttribute("data-leaf-slot")),
    })),
  );

const activeLeaves = async (app) => (await layers(app)).find((l) => l.active)?.leaves ?? [];

const palette = (app) =>
  app.exec(() => {
    const panel = document.querySelector(".torvo-palette");
    if (!panel) return null;
    return {
      focused: document.activeElement?.className ?? null,
      labels: Array.from(panel.querySelectorAll(".torvo-palette-label")).map((e) => e.textContent),
      selected: panel.querySelector(".torvo-palette-row-selected")?.getAttribute("data-idx") ?? null,
    };
  });

/** The leaf slot holding the keyboard focus, when a terminal input has it. */
const focusedLeaf = (app) =>
  app.exec(() => {
    const el = document.activeElement;
    if (!el || !el.classList.contains("xterm-helper-textarea")) return null;
    return el.closest("[data-leaf-slot]")?.getAttribute("data-leaf-slot") ?? null;
  });

const storedSettings = (app) => app.exec(() => JSON.parse(localStorage.getItem("torvo.settings") ?? "null"));

/** Presses a chord: modifier keys held around one key. */
async function chord(app, modifiers, key) {
  let actions = app.driver.actions();
  for (const m of modifiers) actions = actions.keyDown(m);
  actions = actions.sendKeys(key);
  for (const m of [...modifiers].reverse()) actions = actions.keyUp(m);
  await actions.perform();
}
const ctrlShift = (app, key) => chord(app, [Key.CONTROL, Key.SHIFT], key);
const ctrl = (app, key) => chord(app, [Key.CONTROL], key);
const press = (app, text) => app.driver.actions().sendKeys(text).perform();

async function firstLivePane(app) {
  await app.ready();
  const [pane] = await waitUntil(
    () => panes(app),
    (l) => l.length === 1 && l[0].sessionId !== null && l[0].lines.some((x) => x.trim() !== ""),
    "the first pane never showed a prompt",
    30000,
  );
  return pane;
}

appTest("the palette filters, runs the chosen command and gives the keyboard back to the terminal", async (app) => {
  const first = await firstLivePane(app);

  await ctrlShift(app, "p");
  const opened = await waitUntil(() => palette(app), (p) => p !== null, "the palette did not open");
  assert.equal(opened.focused, "torvo-palette-input");
  assert.equal(opened.labels[0], "New tab");
  assert.ok(opened.labels.includes("Open settings") && opened.labels.includes("Obsidian"), "the whole list is shown");

  await press(app, "split");
  const filtered = await waitUntil(() => palette(app), (p) => p?.labels.length === 2, "typing did not filter");
  assert.deepEqual(filtered.labels, ["Split right", "Split down"]);
  assert.equal(filtered.selected, "0");

  // Shortcuts do not fire while typing in the palette's field.
  await ctrlShift(app, "w");
  await sleep(300);
  assert.equal((await panes(app)).length, 1, "Ctrl+Shift+W closed a pane from the palette's field");
  assert.notEqual(await palette(app), null);

  await press(app, Key.ARROW_DOWN);
  await waitUntil(() => palette(app), (p) => p?.selected === "1", "ArrowDown did not move the selection");
  await press(app, Key.ENTER);
  await waitUntil(() => palette(app), (p) => p === null, "Enter did not close the palette");
  const split = await waitUntil(
    () => panes(app),
    (l) => l.length === 2 && l.every((p) => p.sessionId !== null),
    "Split down did not give a second live pane",
    30000,
  );
  assert.equal(await app.exec(() => document.querySelectorAll(".torvo-sep-v").length), 1, "the split runs downwards");
  const added = split.find((p) => p.leafId !== first.leafId);

  // Escape closes, and the keyboard returns to the active pane (the one the split added).
  await ctrlShift(app, "p");
  await waitUntil(() => palette(app), (p) => p?.focused === "torvo-palette-input", "the palette did not reopen focused");
  await press(app, Key.ESCAPE);
  await waitUntil(() => palette(app), (p) => p === null, "Escape did not close the palette");
  await waitUntil(() => focusedLeaf(app), (leaf) => leaf === added.leafId,
    `the focus did not return to the active pane ${added.leafId} (the first is ${first.leafId})`);
  await press(app, "echo back-$((6*7))" + Key.ENTER);
  await waitUntil(
    () => panes(app),
    (l) => l.find((p) => p.leafId === added.leafId)?.lines.some((x) => x.trimEnd() === "back-42"),
    "typing after Escape did not reach the active pane",
  );

  // The toggle chord also closes it; a press on the dimmed layer closes it too.
  await ctrlShift(app, "p");
  await waitUntil(() => palette(app), (p) => p !== null, "the palette did not open again");
  await app.exec(() => document.activeElement.blur());
  await ctrlShift(app, "p");
  await waitUntil(() => palette(app), (p) => p === null, "the toggle chord did not close the palette");
  await ctrlShift(app, "p");
  await waitUntil(() => palette(app), (p) => p !== null, "the palette did not open a fourth time");
  const layer = await app.driver.findElement({ css: ".torvo-palette-layer" });
  await app.driver.actions().move({ origin: layer, x: 0, y: 300 }).press().release().perform();
  await waitUntil(() => palette(app), (p) => p === null, "a press outside the panel did not close the palette");
});

appTest("window chords drive tabs, panes, font size, zen mode and fullscreen", async (app) => {
  const first = await firstLivePane(app);

  await ctrlShift(app, "t");
  const two = await waitUntil(() => layers(app), (l) => l.length === 2, "Ctrl+Shift+T did not open a tab");
  const [firstLeaf, secondLeaf] = [first.leafId, two.flatMap((l) => l.leaves).find((id) => id !== first.leafId)];
  assert.deepEqual(two.find((l) => l.active).leaves, [secondLeaf], "the new tab is active");

  const selects = async (action, leaf, what) => {
    await action();
    await waitUntil(() => activeLeaves(app), (l) => l[0] === leaf, what);
  };
  await selects(() => ctrl(app, "1"), firstLeaf, "Ctrl+1 did not select the first tab");
  await selects(() => ctrl(app, "9"), secondLeaf, "Ctrl+9 did not select the last tab");
  await selects(() => ctrlShift(app, Key.ARROW_RIGHT), firstLeaf, "Ctrl+Shift+Right did not wrap to the first tab");
  await selects(() => ctrlShift(app, Key.ARROW_LEFT), secondLeaf, "Ctrl+Shift+Left did not wrap to the last tab");

  await ctrlShift(app, "w");
  await waitUntil(() => layers(app), (l) => l.length === 1 && l[0].leaves[0] === firstLeaf, "Ctrl+Shift+W did not close the pane");

  // Font size: +1, reset, and the settings follow; the reset size draws rows as high as the first.
  const rowHeight = () => app.exec((leaf) => {
    const p = window.__torvoPanes.list(1).find((x) => x.leafId === leaf);
    return document.querySelector(`[data-leaf-slot="${leaf}"] .xterm-screen`).getBoundingClientRect().height / p.rows;
  }, firstLeaf);
  const firstRows = await rowHeight();
  const fontSize = async () => (await storedSettings(app))?.fontSize;
  await ctrl(app, "=");
  await waitUntil(fontSize, (s) => s === 14, "Ctrl+= did not enlarge the font");
  await ctrl(app, "-");
  await ctrl(app, "-");
  await waitUntil(fontSize, (s) => s === 12, "Ctrl+- did not shrink the font");
  await ctrl(app, "0");
  await waitUntil(fontSize, (s) => s === 13, "Ctrl+0 did not reset the font");
  await waitUntil(rowHeight, (h) => h === firstRows, `rows ${firstRows} px high at the start are not after the reset`, 5000);

  await ctrlShift(app, "z");
  const titleBar = () => app.exec(() => document.querySelector(".torvo-titlebar") !== null);
  await waitUntil(titleBar, (shown) => shown === false, "Ctrl+Shift+Z did not enter zen mode");
  await ctrlShift(app, "z");
  await waitUntil(titleBar, (shown) => shown === true, "Ctrl+Shift+Z did not leave zen mode");

  // F11 from outside the terminal: inside it the widget turns F11 into input for the shell.
  await app.exec(() => document.activeElement.blur());
  const [win] = findWindows("Torvo");
  const fullscreen = () => /_NET_WM_STATE_FULLSCREEN/.test(xprop(win, "_NET_WM_STATE"));
  await press(app, Key.F11);
  await waitUntil(async () => fullscreen(), (on) => on, "F11 did not enter fullscreen");
  await press(app, Key.F11);
  await waitUntil(async () => fullscreen(), (on) => !on, "F11 did not leave fullscreen");
});
