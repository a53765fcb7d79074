// Helpers for the terminal-pane tests: reading panes through the automation probe, typing, chords.

import { Key } from "selenium-webdriver";
import { waitFor } from "./lib/wait.mjs";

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
  return list[0];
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
