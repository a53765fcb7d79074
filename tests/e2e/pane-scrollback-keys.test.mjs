// Reaching and clearing a long scrollback from the keyboard and the palette, in a real pane.

import assert from "node:assert/strict";
import { Key } from "selenium-webdriver";

import { ctrlShift, firstLivePane, hasLine, panes, run, type, waitUntil } from "./pane-lib.mjs";
import { appTest } from "./lib/app.mjs";

const LINES = 3000;

/** Fills the scrollback and waits for the prompt after it, at the bottom. */
async function fill(app) {
  await run(app, `seq 1 ${LINES}`);
  return waitUntil(
    () => panes(app, 5),
    (l) => l[0].baseY > LINES - 100 && l[0].viewportY === l[0].baseY && hasLine(l[0].lines, String(LINES)) && l[0].lines.at(-1).trim() !== "",
    "the output never filled the scrollback",
    30000,
  );
}

const atTop = (l) => l[0].viewportY === 0 && hasLine(l[0].viewport, "1") && hasLine(l[0].viewport, "2");
const atBottom = (l) => l[0].viewportY === l[0].baseY && l[0].baseY > 0;
/** The history is gone; the screen still shows the prompt on its first row. */
const cleared = (l) => l[0].baseY === 0 && l[0].viewportY === 0 && l[0].viewport[0].trim() !== "" && !l[0].viewport.some((x) => /^\d+$/.test(x.trim()));

appTest("Ctrl+Shift+Home, End and K move to the top, back to the prompt and clear, and never reach the shell", async (app) => {
  await firstLivePane(app);
  await fill(app);

  // Half a command line stands on the prompt: a chord leaking into the shell would show in it.
  await type(app, "echo kept");
  await ctrlShift(app, Key.HOME);
  await waitUntil(() => panes(app, 5), atTop, "Ctrl+Shift+Home did not show line 1 at the top");

  await ctrlShift(app, Key.END);
  const bottom = await waitUntil(() => panes(app, 5), atBottom, "Ctrl+Shift+End did not return to the prompt");
  assert.match(bottom[0].viewport.findLast((x) => x.trim() !== ""), /echo kept$/);

  await ctrlShift(app, "k");
  const after = await waitUntil(() => panes(app, 5), cleared, "Ctrl+Shift+K did not clear the scrollback");
  assert.match(after[0].viewport[0], /echo kept$/, "the prompt line did not stay on the screen");

  await type(app, Key.ENTER);
  await waitUntil(() => panes(app, 10), (l) => hasLine(l[0].lines, "kept"), "the command line was disturbed by the chords");
});

appTest("the palette's scrollback commands do the same", async (app) => {
  await firstLivePane(app);
  await fill(app);

  const runCommand = async (label) => {
    await ctrlShift(app, "p");
    await waitUntil(
      () => app.exec(() => document.activeElement?.className ?? ""),
      (c) => c.includes("torvo-palette-input"),
      "the palette did not open",
    );
    await type(app, label);
    await waitUntil(
      () => app.exec(() => document.querySelector(".torvo-palette-row-selected .torvo-palette-label")?.textContent ?? null),
      (t) => t === label,
      `"${label}" was not the chosen command`,
    );
    await type(app, Key.ENTER);
    await waitUntil(() => app.exec(() => document.querySelector(".torvo-palette") === null), (gone) => gone, "the palette stayed open");
  };

  await runCommand("Scroll to top");
  await waitUntil(() => panes(app, 5), atTop, "Scroll to top did not show line 1 at the top");
  await runCommand("Scroll to bottom");
  await waitUntil(() => panes(app, 5), atBottom, "Scroll to bottom did not return to the prompt");
  await runCommand("Clear scrollback");
  await waitUntil(() => panes(app, 5), cleared, "Clear scrollback did not clear");

  // The keyboard is back in the pane, and the shell still answers.
  await run(app, "echo after-clear");
  await waitUntil(() => panes(app, 10), (l) => hasLine(l[0].lines, "after-clear"), "the shell did not answer after the clear");
});
