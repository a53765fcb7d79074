// Helpers for the terminal-pane tests: reading panes through the automation probe, typing, chords.

import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { Key } from "selenium-webdriver";
import { repoRoot } from "./lib/app.mjs";
import { sleep, waitFor } from "./lib/wait.mjs";
import { findWindows, windowGeometry, xdotool } from "./lib/x11.mjs";

/** Every live pane: ids, session, size, buffer kind and the last `lines` lines of its active buffer. */
export function panes(app, lines = 200) {
  return app.exec((n) => window.__torvoPanes.list(n), lines);
}

/** Polls `read` until `ok(value)`; fails with the last value seen. Pane reads are heavier: 100 ms apart. */
export const waitUntil = (read, ok, what, timeoutMs = 15000) => waitFor(read, ok, what, timeoutMs, 100);

/** Waits for the first pane to have a live session and a prompt; returns it. */
export async function firstLivePane(app) {
  await app.ready();
  const list = await waitUntil(
    () => panes(app, 20),
    (l) => l.length === 1 && l[0].sessionId !== null && l[0].lines.some((x) => x.trim() !== ""),
    "the first pane never showed a prompt",
    30000,
  );
  // On a slow start the pane's font lands after its first measure, and the pane then takes its
  // final size: tests that count rows and columns read them once the fonts are in and the size
  // holds still.
  await waitFor(() => app.exec(() => document.fonts.status), (s) => s === "loaded", "the fonts loading", 6000, 100).catch(() => {});
  let last = list[0];
  for (let i = 0; i < 20; i++) {
    await sleep(300);
    const now = (await panes(app, 20))[0];
    if (now && now.rows === last.rows && now.cols === last.cols) return now;
    last = now ?? last;
  }
  return last;
}

/** Types into whatever has the keyboard focus (the active pane's terminal). */
export async function type(app, text) {
  await app.driver.actions().sendKeys(text).perform();
}

/** Types a command line and presses Enter. */
export async function run(app, line) {
  await type(app, line + Key.ENTER);
}

/** Presses Ctrl+Shift+<key>. */
export async function ctrlShift(app, key) {
  await app.driver.actions().keyDown(Key.CONTROL).keyDown(Key.SHIFT).sendKeys(key).keyUp(Key.SHIFT).keyUp(Key.CONTROL).perform();
}

/** The pane of a leaf in the current list. */
export function paneOf(list, leafId) {
  return list.find((p) => p.leafId === leafId);
}

/** True when the lines hold `want` as a whole line. */
export function hasLine(lines, want) {
  return lines.some((l) => l.trimEnd() === want);
}

/** The labels of the tab bar, in order. */
export function tabLabels(app) {
  return app.exec(() => Array.from(document.querySelectorAll(".torvo-tab-label")).map((e) => e.textContent));
}

/**
 * Screen coordinates of a point in a cell of a leaf's pane; `at` is where across the cell,
 * 0 its left edge and 1 its right one. Real pointer events go there through xdotool.
 */
export async function cellPoint(app, leafId, row, col, at = 0.5) {
  const g = await app.exec((id) => {
    const r = document.querySelector(`[data-leaf-slot="${id}"] .xterm-screen`).getBoundingClientRect();
    const p = window.__torvoPanes.list(1).find((x) => x.leafId === id);
    return { left: r.left, top: r.top, w: r.width, h: r.height, cols: p.cols, rows: p.rows, ratio: window.devicePixelRatio || 1 };
  }, leafId);
  const [win] = findWindows("Torvo");
  const origin = windowGeometry(win);
  const x = g.left + ((col + at) * g.w) / g.cols;
  const y = g.top + ((row + 0.5) * g.h) / g.rows;
  return { x: origin.x + Math.round(x * g.ratio), y: origin.y + Math.round(y * g.ratio) };
}

/** Clicks a mouse button (1 left, 2 middle, 3 right) at a screen point. */
export async function clickAt(point, button) {
  xdotool("mousemove", String(point.x), String(point.y));
  await sleep(100);
  xdotool("click", String(button));
}

/** Selects the cells `fromCol` to `toCol` of a leaf's screen row with the left mouse button. */
export async function dragSelect(app, leafId, row, fromCol, toCol) {
  // The widget snaps a selection to the nearer cell edge. The press goes on the right end: a
  // press within a few pixels of the window's left edge would start resizing the window.
  await dragBetween(await cellPoint(app, leafId, row, toCol, 0.8), await cellPoint(app, leafId, row, fromCol, 0.2));
}

/** Presses the left button at `from`, moves to `to` in five steps and releases there. */
export async function dragBetween(from, to) {
  xdotool("mousemove", String(from.x), String(from.y));
  await sleep(100);
  xdotool("mousedown", "1");
  for (let i = 1; i <= 5; i++) {
    xdotool("mousemove", String(Math.round(from.x + ((to.x - from.x) * i) / 5)), String(to.y));
    await sleep(40);
  }
  xdotool("mouseup", "1");
}

/** The visible screen row (0 = top) that holds `text` in a pane's lines, or -1. */
export function rowOf(pane, text) {
  const i = pane.lines.findIndex((l) => l.includes(text));
  return i < 0 ? -1 : pane.firstLine + i - pane.viewportY;
}

/** Runs a helper program of tests/e2e/helpers in the pane with JSON input; returns its JSON output. */
export async function runHelper(app, helper, input, timeoutMs = 60000) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "torvo-helper-"));
  const [inFile, outFile] = [path.join(dir, "in.json"), path.join(dir, "out.json")];
  fs.writeFileSync(inFile, JSON.stringify(input));
  await run(app, `python3 ${path.join(repoRoot, "tests/e2e/helpers", helper)} ${inFile} ${outFile}`);
  await waitFor(() => fs.existsSync(outFile), (v) => v, `${helper} wrote no answers`, timeoutMs, 200);
  return JSON.parse(fs.readFileSync(outFile, "utf8"));
}
