// Programs that stop reading their input: pastes into them hold up no other pane or tab, a full
// queue says so in the pane, and Ctrl+C still reaches them.

import assert from "node:assert/strict";
import { Key } from "selenium-webdriver";

import { appTest } from "./lib/app.mjs";
import { descendants } from "./lib/processes.mjs";
import { ctrlShift, firstLivePane, hasLine, panes, run, waitUntil } from "./pane-lib.mjs";
import { clickElement, tabSelector } from "./frame-lib.mjs";

const sleepers = (app) => descendants(app.driverProcess.pid).filter((p) => p.comm === "sleep");

/** Pastes `text` into a leaf's pane and answers the multi-line question. */
async function paste(app, leafId, text) {
  await app.exec((leaf, t) => {
    // Straight at the pane's own text area: where the focus is a moment after a new tab is not
    // what this test is about.
    const area = window.__torvoPanes.widget(leaf).textarea;
    area.focus();
    const data = new DataTransfer();
    data.setData("text/plain", t);
    area.dispatchEvent(new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true }));
  }, leafId, text);
  const confirm = ".torvo-paste-confirm .torvo-dialog-confirm";
  await waitUntil(() => app.exec((c) => document.querySelector(c) !== null, confirm), (ok) => ok, "no question before the paste");
  await app.exec((c) => document.querySelector(c).click(), confirm);
  await waitUntil(() => app.exec((c) => document.querySelector(c) === null, confirm), (ok) => ok, "the question stayed");
}

const lines = (count, width) =>
  Array.from({ length: count }, (_, i) => `${String(i).padStart(6, "0")} ${"x".repeat(width)}\n`).join("");

async function ctrlC(app) {
  await app.driver.actions().keyDown(Key.CONTROL).sendKeys("c").keyUp(Key.CONTROL).perform();
}

/** Runs `sleep 600` in the newest pane, once its shell is up. */
async function startSleeper(app, count) {
  const list = await waitUntil(() => panes(app, 20), (l) => l.length === count && l.every((p) => p.sessionId !== null && p.lines.some((x) => x.trim())), `pane ${count} never got a shell`, 30000);
  await run(app, "sleep 600");
  await waitUntil(() => sleepers(app).length, (n) => n === count, `sleep ${count} never started`);
  // The pane asks before a multi-line paste only once it has read the shell switching bracketed
  // paste off for the command; on a loaded machine that output can trail the process by a while.
  const leaf = list[count - 1].leafId;
  await waitUntil(() => app.exec((id) => window.__torvoPanes.widget(id)?.modes.bracketedPasteMode, leaf), (on) => on === false, `pane ${count} never left bracketed paste`);
  return list[count - 1];
}

appTest(
  "five panes whose programs stop reading block no other pane or tab, and Ctrl+C still ends each",
  async (app) => {
    await firstLivePane(app);
    // About 22 KB: more than a terminal's input takes while nothing reads it.
    const big = lines(400, 48);
    const stuck = [];
    for (let i = 1; i <= 5; i++) {
      stuck.push(await startSleeper(app, i));
      await paste(app, stuck[i - 1].leafId, big);
      await ctrlShift(app, "t");
    }
    // Each new tab above got its shell while the earlier pastes waited; so does this one, and it echoes.
    const [fresh] = await waitUntil(
      () => panes(app, 20).then((l) => l.filter((p) => !stuck.some((s) => s.leafId === p.leafId))),
      (l) => l.length === 1 && l[0].sessionId !== null && l[0].lines.some((x) => x.trim()),
      "the sixth tab never got a shell",
      30000,
    );
    await run(app, "echo ALIVE-$((6*7))");
    await waitUntil(() => panes(app, 20), (l) => hasLine(l.find((p) => p.leafId === fresh.leafId).lines, "ALIVE-42"), "the sixth tab never echoed");

    for (const pane of stuck) {
      await clickElement(app, tabSelector(pane.tabId));
      await app.exec((leaf) => window.__torvoPanes.widget(leaf)?.focus(), pane.leafId);
      await ctrlC(app);
    }
    await waitUntil(() => sleepers(app).length, (n) => n === 0, "Ctrl+C never reached some sleep");
    assert.equal(await app.exec(() => document.querySelectorAll(".torvo-pane-notice[style*='block']").length), 0, "no pane is past its bound");
  },
  { timeout: 240000 },
);

appTest(
  "a pane whose program stops reading says so once its queue is full, keeps the input, and Ctrl+C clears it",
  async (app) => {
    await firstLivePane(app);
    const pane = await startSleeper(app, 1);
    const visible = () =>
      app.exec(() => [...document.querySelectorAll(".torvo-pane-notice")].filter((n) => n.style.display === "block").map((n) => n.textContent));
    // Past the host's bound for one session's waiting input.
    await paste(app, pane.leafId, lines(90000, 56));
    assert.deepEqual(
      await waitUntil(visible, (v) => v.length === 1, "the pane never said its program is not reading", 60000),
      ["This program is not reading its input"],
    );

    await app.exec((leaf) => window.__torvoPanes.widget(leaf)?.focus(), pane.leafId);
    await ctrlC(app);
    await waitUntil(() => sleepers(app).length, (n) => n === 0, "Ctrl+C never reached sleep");
    await waitUntil(visible, (v) => v.length === 0, "the notice stayed after Ctrl+C");
    await run(app, "echo BACK-$((6*7))");
    await waitUntil(() => panes(app, 20), (l) => hasLine(l[0].lines, "BACK-42"), "the pane never took input again");
  },
  { timeout: 240000 },
);
