// Keys, copy and paste in a real pane: the selection, the clipboard, the primary selection and images.

import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { Key } from "selenium-webdriver";

import { appTest } from "./lib/app.mjs";
import { getClipboard, getPrimary, setClipboard, setClipboardImage, xdotool } from "./lib/x11.mjs";
import { waitFor } from "./lib/wait.mjs";
import { cellPoint, clickAt, ctrlShift, dragSelect, firstLivePane, hasLine, paneOf, panes, rowOf, run, type, waitUntil } from "./pane-lib.mjs";

/** Waits until the pane's command line shows `text` (a paste crosses the host first). */
const typed = (app, leafId, text) =>
  waitUntil(() => panes(app), (l) => (paneOf(l, leafId)?.lines.at(-1) ?? "").includes(text), `${text} was not typed`);

const ctrl = (app, key) => app.driver.actions().keyDown(Key.CONTROL).sendKeys(key).keyUp(Key.CONTROL).perform();

/** Selects the first `length` characters of the visible line holding `text`. */
async function selectLine(app, leafId, text, length) {
  const pane = paneOf(await panes(app), leafId);
  const row = rowOf(pane, text);
  assert.ok(row >= 0 && row < pane.rows, `${text} is not on screen`);
  await dragSelect(app, leafId, row, 0, length - 1);
}

appTest("Ctrl+C copies a selection without interrupting and interrupts without one; Linux copy and paste keys", async (app) => {
  const a = await firstLivePane(app);

  // A selection while a program runs: Ctrl+C copies it and the program goes on.
  await run(app, "echo SELECT''ME-42; sleep 6; echo SUR''VIVED");
  await waitUntil(() => panes(app), (l) => hasLine(l[0].lines, "SELECTME-42"), "no output to select");
  await selectLine(app, a.leafId, "SELECTME-42", 11);
  await waitFor(getPrimary, (t) => t === "SELECTME-42", "the mouse selection is not the primary selection");
  await ctrl(app, "c");
  await waitFor(getClipboard, (t) => t === "SELECTME-42", "Ctrl+C did not copy the selection");
  await waitUntil(() => panes(app), (l) => hasLine(l[0].lines, "SURVIVED"), "Ctrl+C with a selection interrupted the program", 20000);

  // Without a selection Ctrl+C interrupts.
  await run(app, "sleep 30; echo NOT''INTERRUPTED");
  await waitUntil(() => panes(app), (l) => l[0].lines.some((x) => x.includes("sleep 30; echo")), "the command did not start");
  const prompts = (await panes(app))[0].marks.length;
  await ctrl(app, "c");
  const after = await waitUntil(() => panes(app), (l) => l[0].marks.length > prompts, "Ctrl+C did not interrupt");
  assert.equal(after[0].marks.at(-2).state, "fail", "the interrupted command ended with a failure");
  assert.ok(!hasLine(after[0].lines, "NOTINTERRUPTED"));

  // Ctrl+Shift+C copies, Ctrl+Shift+V and Shift+Insert paste.
  await run(app, "echo SHIFT''COPY");
  await waitUntil(() => panes(app), (l) => hasLine(l[0].lines, "SHIFTCOPY"), "no output to select");
  await selectLine(app, a.leafId, "SHIFTCOPY", 9);
  await ctrlShift(app, "c");
  await waitFor(getClipboard, (t) => t === "SHIFTCOPY", "Ctrl+Shift+C did not copy");

  setClipboard("echo pasted-by-ctrl-shift-v");
  await ctrlShift(app, "v");
  await typed(app, a.leafId, "echo pasted-by-ctrl-shift-v");
  await type(app, Key.ENTER);
  await waitUntil(() => panes(app), (l) => hasLine(l[0].lines, "pasted-by-ctrl-shift-v"), "Ctrl+Shift+V did not paste");
  setClipboard("echo pasted-by-shift-insert");
  await app.driver.actions().keyDown(Key.SHIFT).sendKeys(Key.INSERT).keyUp(Key.SHIFT).perform();
  await typed(app, a.leafId, "echo pasted-by-shift-insert");
  await type(app, Key.ENTER);
  await waitUntil(() => panes(app), (l) => hasLine(l[0].lines, "pasted-by-shift-insert"), "Shift+Insert did not paste");

  // A stuck alternate screen with mouse reporting: Ctrl+Shift+R resets it and sends nothing. A shell
  // with prompt marks leaves a dead program's screen by itself at its next prompt, so the screen
  // gets stuck under a shell without them.
  await run(app, "exec sh");
  await run(app, "printf '\\033[?1049h\\033[?1000h\\033[?25l'");
  await waitUntil(() => panes(app), (l) => l[0].buffer === "alternate" && l[0].mouseTracking !== "none", "the screen did not get stuck");
  await ctrlShift(app, "r");
  await waitUntil(() => panes(app), (l) => l[0].buffer === "normal" && l[0].mouseTracking === "none", "Ctrl+Shift+R did not reset");
  // Had the reset gone to the shell, its bytes would sit in the command line before this.
  await run(app, "echo after''-reset");
  await waitUntil(() => panes(app), (l) => hasLine(l[0].lines, "after-reset"), "the shell got more than the typed command");
});

appTest("a mouse selection pastes with a middle click in another pane; an image pastes as a PNG path", async (app) => {
  const a = await firstLivePane(app);
  await run(app, "echo MIDDLE''PASTE");
  await waitUntil(() => panes(app), (l) => hasLine(l[0].lines, "MIDDLEPASTE"), "no output to select");
  await selectLine(app, a.leafId, "MIDDLEPASTE", 11);
  await waitFor(getPrimary, (t) => t === "MIDDLEPASTE", "the selection is not the primary selection");

  await ctrlShift(app, "d");
  const two = await waitUntil(() => panes(app), (l) => l.length === 2 && l.every((p) => p.marks.length > 0), "no second pane");
  const b = two.find((p) => p.leafId !== a.leafId);
  await type(app, "echo got-");
  await clickAt(await cellPoint(app, b.leafId, 2, 5), 2);
  await typed(app, b.leafId, "echo got-MIDDLEPASTE");
  await type(app, Key.ENTER);
  await waitUntil(() => panes(app), (l) => hasLine(paneOf(l, b.leafId).lines, "got-MIDDLEPASTE"), "the middle click did not paste the selection once");

  // An image on the clipboard is typed as the quoted path of a new PNG file.
  const png = `${app.dirs.root}/clip.png`;
  execFileSync("convert", ["-size", "12x7", "gradient:#ff0000-#0000ff", `PNG24:${png}`]);
  setClipboardImage(png);
  await type(app, "file -b ");
  await ctrlShift(app, "v");
  await typed(app, b.leafId, ".png");
  await type(app, Key.ENTER);
  await waitUntil(() => panes(app), (l) => paneOf(l, b.leafId).lines.some((x) => x.startsWith("PNG image data, 12 x 7")), "the pasted path is not a PNG file");
});

appTest("right click pastes, and does not when switched off; Ctrl + wheel sizes the font", async (app) => {
  let a = await firstLivePane(app);
  setClipboard("echo right-click-paste");
  await clickAt(await cellPoint(app, a.leafId, 10, 10), 3);
  await typed(app, a.leafId, "echo right-click-paste");
  await type(app, Key.ENTER);
  await waitUntil(() => panes(app), (l) => hasLine(l[0].lines, "right-click-paste"), "right click did not paste");

  // Ctrl + wheel: three notches of 100 px are 12 steps, never past 8 or 32.
  const fontSize = () => app.exec(() => JSON.parse(localStorage.getItem("torvo.settings")).fontSize);
  const ctrlWheel = (dy) =>
    app.exec((id, d) => {
      const host = document.querySelector(`[data-leaf-slot="${id}"] .xterm-screen`);
      for (let i = 0; i < 3; i++) host.dispatchEvent(new WheelEvent("wheel", { deltaY: d, deltaMode: 0, ctrlKey: true, bubbles: true, cancelable: true }));
    }, a.leafId, dy);
  assert.equal(await fontSize(), 13);
  await ctrlWheel(-100);
  await waitFor(fontSize, (s) => s === 25, "Ctrl + wheel up did not enlarge the font by 12");
  await ctrlWheel(-100);
  await waitFor(fontSize, (s) => s === 32, "the font grew past 32");
  await ctrlWheel(100);
  await ctrlWheel(100);
  await waitFor(fontSize, (s) => s === 8, "Ctrl + wheel down did not shrink the font to 8");

  await app.exec(() => {
    const key = "torvo.settings";
    localStorage.setItem(key, JSON.stringify({ ...JSON.parse(localStorage.getItem(key)), rightClickPaste: false, fontSize: 13 }));
  });
  await app.driver.navigate().refresh();
  a = await firstLivePane(app);
  setClipboard("echo should-not-paste");
  const inside = await cellPoint(app, a.leafId, 10, 10);
  await clickAt(inside, 3);
  // The web view's own menu opened instead: close it and give the keyboard back to the terminal.
  xdotool("key", "Escape");
  await clickAt(inside, 1);
  await run(app, "echo marker-after-right-click");
  const l = await waitUntil(() => panes(app), (x) => hasLine(x[0].lines, "marker-after-right-click"), "typing after the right click failed");
  assert.ok(!l[0].lines.some((x) => x.includes("should-not-paste")), "right click pasted while switched off");
});
