// Terminal panes in the real application: sessions, splits, closing, background output and sizing.

import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { Key } from "selenium-webdriver";

import { appTest } from "./lib/app.mjs";
import { findWindows, xdotool } from "./lib/x11.mjs";
import { ctrlShift, firstLivePane, hasLine, paneOf, panes, run, waitUntil } from "./pane-lib.mjs";

appTest("typed commands reach the shell; exit in the last pane leaves one fresh tab", async (app) => {
  const first = await firstLivePane(app);
  await run(app, "echo hel''lo");
  await waitUntil(() => panes(app), (l) => hasLine(l[0].lines, "hello"), "hello never appeared");

  await run(app, "exit");
  const fresh = await waitUntil(
    () => panes(app),
    (l) => l.length === 1 && l[0].leafId !== first.leafId && l[0].sessionId !== null,
    "no fresh pane replaced the closed one",
  );
  assert.notEqual(fresh[0].sessionId, first.sessionId);
  assert.notEqual(fresh[0].tabId, first.tabId);
});

// A login shell that notes when it started (its pid and the time in ms) and prints a line.
const shellDir = fs.mkdtempSync(path.join(os.tmpdir(), "torvo-shell-"));
process.on("exit", () => fs.rmSync(shellDir, { recursive: true, force: true }));
const countingShell = path.join(shellDir, "counting-shell");
fs.writeFileSync(countingShell, '#!/bin/sh\necho "$$ $(date +%s%3N)" >> "$TMPDIR/shell-starts"\necho early-output\nexec /bin/sh\n', { mode: 0o755 });

appTest(
  "the first pane takes over the shell started while the page loaded, with what it printed, at the pane's size",
  async (app) => {
    const pane = await firstLivePane(app);
    const starts = () => fs.readFileSync(path.join(app.dirs.tmp, "shell-starts"), "utf8").trim().split("\n");
    const [pid, startedAt] = starts()[0].split(" ").map(Number);
    const pageLoadBegan = await app.exec(() => performance.timeOrigin);
    assert.ok(startedAt < pageLoadBegan, `the shell started ${startedAt - pageLoadBegan} ms after the page began loading`);
    assert.ok(hasLine(pane.lines, "early-output"), `what the shell printed first: ${JSON.stringify(pane.lines)}`);

    await run(app, "echo pid=$$; stty size");
    const asked = await waitUntil(() => panes(app), (l) => hasLine(l[0].lines, `${l[0].rows} ${l[0].cols}`), "the shell does not have the pane's size");
    assert.ok(hasLine(asked[0].lines, `pid=${pid}`), "the pane runs the shell started first");
    assert.equal(starts().length, 1, "no second shell was started for the first pane");
  },
  { env: { SHELL: countingShell } },
);

appTest("a split keeps the running program, its session and scrollback; closing a pane spares the others", async (app) => {
  const a = await firstLivePane(app);
  await run(app, "seq 1 300 | sed 's/^/early /'; for i in $(seq 1 400); do echo tick $i; sleep 0.05; done");
  await waitUntil(() => panes(app), (l) => hasLine(l[0].lines, "tick 3"), "the ticker never started");

  await ctrlShift(app, "d");
  const split = await waitUntil(
    () => panes(app, 1000),
    (l) => l.length === 2 && l.every((p) => p.sessionId !== null),
    "the split pane never got its session",
  );
  const b = split.find((p) => p.leafId !== a.leafId);
  assert.equal(paneOf(split, a.leafId).sessionId, a.sessionId, "the split pane kept its session");
  assert.notEqual(b.sessionId, a.sessionId);
  assert.ok(hasLine(paneOf(split, a.leafId).lines, "early 1"), "the scrollback survived the split");
  const tickNow = Math.max(...paneOf(split, a.leafId).lines.map((l) => Number(/^tick (\d+)$/.exec(l)?.[1] ?? 0)));
  await waitUntil(
    () => panes(app),
    (l) => paneOf(l, a.leafId).lines.some((x) => Number(/^tick (\d+)$/.exec(x)?.[1] ?? 0) > tickNow + 5),
    "the program stopped with the split",
  );

  // The new pane has the focus: split it down, then close that middle pane by exiting its shell.
  await ctrlShift(app, "e");
  const three = await waitUntil(() => panes(app), (l) => l.length === 3 && l.every((p) => p.sessionId), "no third pane");
  const c = three.find((p) => p.leafId !== a.leafId && p.leafId !== b.leafId);
  await run(app, "exit");
  const two = await waitUntil(() => panes(app, 1000), (l) => l.length === 2, "the exited pane stayed");
  assert.deepEqual(two.map((p) => p.leafId).sort(), [a.leafId, b.leafId].sort());
  assert.equal(paneOf(two, a.leafId).sessionId, a.sessionId);
  assert.equal(paneOf(two, b.leafId).sessionId, b.sessionId);
  assert.ok(hasLine(paneOf(two, a.leafId).lines, "early 1"));
  void c;
});

appTest("keys typed at once after the window's first split go to the new pane, none to the first", async (app) => {
  const a = await firstLivePane(app);
  // One chain: the line follows the chord with no pause, while the split is still being laid out.
  await app.driver
    .actions()
    .keyDown(Key.CONTROL)
    .keyDown(Key.SHIFT)
    .sendKeys("d")
    .keyUp(Key.SHIFT)
    .keyUp(Key.CONTROL)
    .sendKeys("echo typed-$((6*7))" + Key.ENTER)
    .perform();
  const list = await waitUntil(
    () => panes(app),
    (l) => l.length === 2 && l.some((p) => p.leafId !== a.leafId && hasLine(p.lines, "typed-42")),
    "the new pane never ran the line",
  );
  assert.ok(!paneOf(list, a.leafId).lines.some((l) => l.includes("typed")), "no key reached the first pane");
});

appTest("output in a background tab marks it; selecting the tab clears the mark and shows the end", async (app) => {
  const a = await firstLivePane(app);
  await run(app, "sleep 1; seq 1 500");
  await ctrlShift(app, "t");
  await waitUntil(() => panes(app), (l) => l.length === 2 && l.every((p) => p.sessionId), "no second tab");
  await waitUntil(() => app.exec((t) => window.__torvoPanes.hasNewOutput(t), a.tabId), (v) => v === true, "the background tab was not marked");
  await waitUntil(() => panes(app), (l) => hasLine(paneOf(l, a.leafId).lines, "500"), "background output was not taken");

  await ctrlShift(app, Key.ARROW_LEFT);
  await waitUntil(() => app.exec((t) => window.__torvoPanes.hasNewOutput(t), a.tabId), (v) => v === false, "selecting the tab kept the mark");
  const shown = paneOf(await panes(app), a.leafId);
  assert.equal(shown.viewportY, shown.baseY, "the pane shows the end of its buffer");
});

appTest("a burst of window size changes reaches the host as one resize", async (app) => {
  await firstLivePane(app);
  const [win] = findWindows("Torvo");
  assert.ok(win, "no Torvo window");
  // Let the start-up placement of the window settle first.
  let before = (await panes(app))[0];
  await new Promise((r) => setTimeout(r, 1000));
  before = (await panes(app))[0];
  const started = Date.now();
  // One xdotool process for the whole burst: a process per step would be slower than the debounce.
  const steps = [];
  for (let i = 0; i < 30; i++) steps.push("windowsize", win, String(900 + i * 9), String(600 + i * 5), "sleep", "0.015");
  xdotool(...steps);
  const burstMs = Date.now() - started;
  await waitUntil(
    () => panes(app),
    (l) => l[0].resizesSent > before.resizesSent && l[0].cols !== before.cols,
    "the new size never reached the host",
  );
  await new Promise((r) => setTimeout(r, 500));
  const settled = (await panes(app))[0];
  // The terminal sees the burst at the pace the web view lays out; changes closer than
  // 40 ms to the previous one must not reach the host on their own. Changes further apart may
  // still merge when a busy page runs the timer late.
  const changes = settled.widgetResizes.filter((t) => !before.widgetResizes.includes(t));
  const settledApart = changes.filter((t, i) => i > 0 && t - changes[i - 1] >= 40).length;
  console.log(`# burst: ${changes.length} size changes of the terminal, gaps ${changes.slice(1).map((t, i) => Math.round(t - changes[i])).join(",")} ms`);
  const sent = settled.resizesSent - before.resizesSent;
  assert.ok(sent >= 1 && sent <= 1 + settledApart, `${sent} resizes for ${changes.length} changes, ${settledApart} of them 40 ms apart`);
  await run(app, "stty size");
  await waitUntil(() => panes(app), (l) => hasLine(l[0].lines, `${settled.rows} ${settled.cols}`), "the shell has another size");
});
