// What a flood draws: at most the frame budget by every path, nothing while its tab is hidden,
// its last screen at once, and a selection made during or after it drawn and cleared as usual.

import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import path from "node:path";
import { Key } from "selenium-webdriver";

import { appTest } from "./lib/app.mjs";
import { getPrimary } from "./lib/x11.mjs";
import { cellPoint, clickAt, ctrlShift, dragSelect, firstLivePane, hasLine, paneOf, panes, run, type, waitUntil } from "./pane-lib.mjs";

// The most frames a flooded pane may draw: one per 100 ms (ui/pane/constants.ts).
const FLOOD_FRAME_MS = 100;
// Output waiting beyond this many characters is a flood.
const FLOOD_BACKLOG_CHARS = 32 * 1024;


/** Writes a file of `lines` numbered lines into the test's temporary directory; returns its path. */
function floodFile(app, lines) {
  const file = path.join(app.dirs.tmp, `flood-${lines}.txt`);
  execFileSync("sh", ["-c", `seq -f '%09.0f flood line with some padding to make it longer' 1 ${lines} > "$1"`, "sh", file]);
  return file;
}

/** The text the widget has drawn into a leaf's rows, and how many selection boxes it shows. */
const drawnIn = (app, leafId) =>
  app.exec((id) => {
    const slot = document.querySelector(`[data-leaf-slot="${id}"]`);
    return {
      text: slot?.querySelector(".xterm-rows")?.textContent ?? "",
      selectionBoxes: slot?.querySelector(".xterm-selection")?.childElementCount ?? 0,
    };
  }, leafId);

const frameCount = async (app, leafId) => paneOf(await panes(app, 1), leafId).frames;
const frameCounts = async (app, leafId) => {
  const p = paneOf(await panes(app, 1), leafId);
  return { drawn: p.frames, passed: p.framesPassed };
};

appTest(
  "a flood draws at most one frame per 100 ms by every path, and its last screen",
  async (app) => {
    const pane = await firstLivePane(app);
    const file = floodFile(app, 400_000);
    // Typed first and counted from Enter: each typed character's echo is a frame of its own.
    const command = `cat '${file}'; echo FLOOD-''END`;
    await type(app, command);
    await waitUntil(() => panes(app, 5), (l) => l[0].lines.some((x) => x.trimEnd().endsWith(command)), "the command's echo");
    const before = await frameCounts(app, pane.leafId);
    const started = Date.now();
    await type(app, Key.ENTER);
    const done = await waitUntil(() => panes(app, 5), (l) => hasLine(l[0].lines, "FLOOD-END"), "the flood never finished", 180000);
    const elapsed = Date.now() - started;
    const flow = done[0].flow;
    assert.ok(flow.maxUnparsed > FLOOD_BACKLOG_CHARS, `the output never backed up (${flow.maxUnparsed} characters at most)`);
    // The screen with the last line is drawn without waiting for more output.
    await waitUntil(() => drawnIn(app, pane.leafId), (d) => d.text.includes("FLOOD-END"), "the flood's last screen was not drawn", 5000);
    const after = await frameCounts(app, pane.leafId);
    const drawn = after.drawn - before.drawn;
    const passed = after.passed - before.passed;
    // Enter's echo, the first frame of the flood and its last one come on top.
    const budget = Math.ceil(elapsed / FLOOD_FRAME_MS) + 4;
    console.log(`# ${drawn} frames drawn, ${passed} let through by the limiter, in ${elapsed} ms of flood (budget ${budget})`);
    assert.ok(drawn >= 2, `only ${drawn} frames were drawn`);
    // Several frames the limiter lets through may share one display frame; none may go around it.
    assert.ok(drawn <= passed, `${drawn} frames drawn, only ${passed} of them let through by the limiter`);
    assert.ok(drawn <= budget, `${drawn} frames in ${elapsed} ms, more than ${budget}`);
  },
  { timeout: 240000 },
);

appTest(
  "a tab in the background parses a flood without drawing it, and shows its last screen when selected",
  async (app) => {
    const a = await firstLivePane(app);
    const file = floodFile(app, 100_000);
    await run(app, `sleep 2; cat '${file}'; echo HIDDEN-''END`);
    await ctrlShift(app, "t");
    await waitUntil(() => panes(app, 5), (l) => l.length === 2 && l.every((p) => p.sessionId), "no second tab");
    const hiddenFrom = await frameCount(app, a.leafId);
    const before = await drawnIn(app, a.leafId);
    assert.ok(!before.text.includes("flood line"), "the flood started before its tab was hidden");

    await waitUntil(() => panes(app, 5), (l) => hasLine(paneOf(l, a.leafId).lines, "HIDDEN-END"), "the background flood never finished", 120000);
    assert.equal(await frameCount(app, a.leafId), hiddenFrom, "the hidden pane drew frames");
    assert.ok(!(await drawnIn(app, a.leafId)).text.includes("flood line"), "the hidden pane's rows show the flood");

    await ctrlShift(app, Key.ARROW_LEFT);
    await waitUntil(() => drawnIn(app, a.leafId), (d) => d.text.includes("HIDDEN-END"), "the selected tab does not show its last screen", 5000);
    assert.ok((await frameCount(app, a.leafId)) > hiddenFrom, "no frame counted for the shown pane");
  },
  { timeout: 180000 },
);

appTest(
  "a selection made during a flood and after it is drawn, and cleared when it goes",
  async (app) => {
    const pane = await firstLivePane(app);
    const file = floodFile(app, 600_000);
    // The flood scrolls only the rows below the third, so the line to select stays in place (the
    // region stays set for the prompt after it, too).
    await run(
      app,
      `clear; r=$(stty size | cut -d' ' -f1); printf 'KEEP-THIS-LINE\\n\\033[4;%sr\\033[%s;1H' $r $r; ` +
        `cat '${file}'; echo SELECT-''END`,
    );
    await waitUntil(() => panes(app, 5), (l) => l[0].flow.unparsed > FLOOD_BACKLOG_CHARS, "the flood never backed up", 60000);

    await dragSelect(app, pane.leafId, 0, 0, 3);
    const during = await panes(app, 5);
    assert.ok(!hasLine(during[0].lines, "SELECT-END"), "the flood ended before the selection was made");
    await waitUntil(() => drawnIn(app, pane.leafId), (d) => d.selectionBoxes > 0, "the selection made during the flood is not drawn", 10000);
    assert.equal(getPrimary(), "KEEP", "the selection made during the flood holds the wrong text");

    await waitUntil(() => panes(app, 5), (l) => hasLine(l[0].lines, "SELECT-END"), "the flood never finished", 180000);
    assert.ok((await drawnIn(app, pane.leafId)).selectionBoxes > 0, "the selection is gone after the flood");

    // A click on an empty row clears it, and the next selection is drawn again.
    await clickAt(await cellPoint(app, pane.leafId, 1, 20), 1);
    await waitUntil(() => drawnIn(app, pane.leafId), (d) => d.selectionBoxes === 0, "the cleared selection is still drawn", 10000);
    await dragSelect(app, pane.leafId, 0, 0, 3);
    await waitUntil(() => drawnIn(app, pane.leafId), (d) => d.selectionBoxes > 0, "a selection after the flood is not drawn", 10000);
  },
  { timeout: 240000 },
);
