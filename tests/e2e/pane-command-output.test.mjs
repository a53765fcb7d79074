// A command as a unit in a real pane: its output and its command line copied, its output selected by key and by Shift+click on its mark.

import assert from "node:assert/strict";
import path from "node:path";
import { Key } from "selenium-webdriver";

import { appTest } from "./lib/app.mjs";
import { sleep, waitFor } from "./lib/wait.mjs";
import { getClipboard, setClipboard, xdotool } from "./lib/x11.mjs";
import { cellPoint, clickAt, ctrlShift, firstLivePane, hasLine, panes, run, waitUntil } from "./pane-lib.mjs";

const states = (pane) => pane.marks.map((m) => m.state);
const SEQ = Array.from({ length: 300 }, (_, i) => String(i + 1)).join("\n");

/** Waits for the clipboard to hold `want` after `act`; the clipboard is cleared first. */
async function clipboardAfter(act, want, what) {
  setClipboard("(nothing yet)");
  await act();
  await waitFor(getClipboard, (v) => v === want, `${what}: the clipboard did not get ${JSON.stringify(want.slice(0, 40))}…`, 10000, 100);
}

/** Runs a command and waits for its prompt's mark to turn green and the next prompt's mark. */
async function runDone(app, line) {
  const before = (await panes(app))[0].marks.length;
  await run(app, line);
  await waitUntil(() => panes(app), (l) => l[0].marks.length > before && states(l[0]).at(-2) === "ok", `${line} did not finish`, 20000);
}

for (const shell of ["/bin/bash", "/usr/bin/zsh"]) {
  appTest(`${path.basename(shell)}: the last command's output and command line are copied exactly, and a command's output is selected by key and by Shift+click`, async (app) => {
    const a = await firstLivePane(app);
    await runDone(app, "echo first");
    // Output that scrolls well past the screen.
    await runDone(app, "seq 1 300");

    await clipboardAfter(() => ctrlShift(app, "o"), SEQ, "Ctrl+Shift+O");
    await clipboardAfter(() => ctrlShift(app, "l"), "seq 1 300", "Ctrl+Shift+L");

    // A prompt jump back to seq's prompt, then the output in view is selected.
    await ctrlShift(app, Key.ARROW_UP);
    const jumped = await waitUntil(() => panes(app), (l) => l[0].viewportY < l[0].baseY, "Ctrl+Shift+Up did not jump back");
    await ctrlShift(app, "s");
    await clipboardAfter(() => ctrlShift(app, "c"), SEQ, "Ctrl+Shift+S then Ctrl+Shift+C");
    // One prompt further back: echo's.
    await ctrlShift(app, Key.ARROW_UP);
    await waitUntil(() => panes(app), (l) => l[0].viewportY < jumped[0].viewportY, "a second Ctrl+Shift+Up did not go further back");
    await ctrlShift(app, "s");
    await clipboardAfter(() => ctrlShift(app, "c"), "first", "the output of the prompt jumped to");

    // Shift+click on a mark selects its command's output.
    await ctrlShift(app, Key.END);
    await runDone(app, "printf 'two\\nlines\\n'");
    const now = await waitUntil(() => panes(app), (l) => l[0].viewportY === l[0].baseY && hasLine(l[0].viewport, "lines"), "the output is not on screen");
    const row = now[0].marks.at(-2).line - now[0].viewportY;
    xdotool("keydown", "shift");
    await clickAt(await cellPoint(app, a.leafId, row, 0, 0.3), 1);
    xdotool("keyup", "shift");
    await sleep(200);
    await clipboardAfter(() => ctrlShift(app, "c"), "two\nlines", "Shift+click on the mark");
  }, { env: { SHELL: shell }, timeout: 150000 });
}
