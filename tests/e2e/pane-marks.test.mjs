// Shell integration in a real pane: prompt marks and jumps, the shell's directory and titles on the tab.

import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { Key } from "selenium-webdriver";

import { firstLivePane, ctrlShift, hasLine, paneOf, panes, run, tabLabels, waitUntil } from "./pane-lib.mjs";
import { appTest } from "./lib/app.mjs";

const states = (pane) => pane.marks.map((m) => m.state);

appTest("marks turn red after false and green after true, an empty Enter stays grey, and the prompt keys jump", async (app) => {
  await firstLivePane(app);
  await run(app, "false");
  await run(app, "true");
  await run(app, "");
  const marked = await waitUntil(() => panes(app), (l) => l[0].marks.length >= 4, "the prompts got no marks");
  assert.deepEqual(states(marked[0]).slice(-4), ["fail", "ok", "idle", "idle"]);

  // The drawn bars carry the states and their colours.
  const drawn = await waitUntil(
    () =>
      app.exec(() =>
        Array.from(document.querySelectorAll(".torvo-cmd-mark")).map((e) => ({
          state: e.dataset.state,
          colour: getComputedStyle(e, "::before").backgroundColor,
        })),
      ),
    (l) => l.length >= 4,
    "the marks were not drawn",
  );
  assert.deepEqual(drawn.slice(-4).map((d) => d.state), ["fail", "ok", "idle", "idle"]);
  assert.equal(drawn.find((d) => d.state === "fail").colour, "rgb(248, 113, 113)");
  assert.notEqual(drawn.find((d) => d.state === "ok").colour, drawn.find((d) => d.state === "idle").colour);

  // Enough output to scroll, between prompts that jumps can find.
  for (let i = 1; i <= 3; i++) await run(app, `seq -f 'block${i} %g' 1 60`);
  const filled = await waitUntil(() => panes(app), (l) => hasLine(l[0].lines, "block3 60") && l[0].marks.length >= 7, "the output never came");
  const lines = filled[0].marks.map((m) => m.line);
  const bottom = filled[0].baseY;
  const above = lines.filter((x) => x < bottom);

  await ctrlShift(app, Key.ARROW_UP);
  await waitUntil(() => panes(app), (l) => l[0].viewportY === above.at(-1), "Ctrl+Shift+Up did not go to the previous prompt");
  await ctrlShift(app, Key.ARROW_UP);
  await waitUntil(() => panes(app), (l) => l[0].viewportY === above.at(-2), "a second Ctrl+Shift+Up did not go further back");
  await ctrlShift(app, Key.ARROW_DOWN);
  await waitUntil(() => panes(app), (l) => l[0].viewportY === above.at(-1), "Ctrl+Shift+Down did not come forward");

  // Back at the top, previous stays; past the last mark, next goes to the bottom.
  for (let i = 0; i < lines.length + 2; i++) await ctrlShift(app, Key.ARROW_UP);
  await waitUntil(() => panes(app), (l) => l[0].viewportY === lines[0], "the first prompt was not reached");
  await ctrlShift(app, Key.ARROW_UP);
  assert.equal((await panes(app))[0].viewportY, lines[0], "previous at the first prompt moved");
  for (let i = 0; i < lines.length + 2; i++) await ctrlShift(app, Key.ARROW_DOWN);
  await waitUntil(() => panes(app), (l) => l[0].viewportY === l[0].baseY, "next below the last prompt did not reach the bottom");
});

appTest("the tab follows the shell's directory and titles, and a split of a split starts where its shell is", async (app) => {
  const a = await firstLivePane(app);
  const dir = fs.mkdtempSync("/tmp/torvo-e2e-cwd-");
  try {
    await run(app, "cd /tmp");
    await waitUntil(() => tabLabels(app), (l) => l[0] === "tmp", "the tab label did not become tmp");

    // A title a program sets shows, trimmed; a full-screen program's title goes when it ends.
    const prompts = (await panes(app))[0].marks.length;
    await run(app, "printf '\\033]2;  Busy Title  \\007'; sleep 6");
    await waitUntil(() => tabLabels(app), (l) => l[0] === "Busy Title", "the program's title did not show", 20000);
    await waitUntil(() => panes(app), (l) => l[0].marks.length > prompts, "the prompt did not come back", 20000);
    await run(app, "printf '\\033[?1049h\\033]2;Full Screen\\007'; sleep 4; printf '\\033[?1049l'; sleep 30");
    await waitUntil(() => tabLabels(app), (l) => l[0] === "Full Screen", "the full-screen title did not show", 20000);
    await waitUntil(() => tabLabels(app), (l) => l[0] === "tmp", "leaving the full-screen program kept its title", 20000);
    await app.driver.actions().keyDown(Key.CONTROL).sendKeys("c").keyUp(Key.CONTROL).perform();

    // Split, change directory in the new pane, split that one: the third shell starts there.
    await ctrlShift(app, "d");
    const two = await waitUntil(() => panes(app), (l) => l.length === 2 && l.every((p) => p.sessionId), "no second pane");
    const b = two.find((p) => p.leafId !== a.leafId);
    await waitUntil(() => panes(app), (l) => paneOf(l, b.leafId).marks.length > 0, "the second shell never prompted");
    await run(app, `cd ${dir}`);
    const base = dir.split("/").at(-1);
    await waitUntil(() => tabLabels(app), (l) => l[0] === base, "the tab did not follow the second pane's directory");
    await ctrlShift(app, "d");
    const three = await waitUntil(() => panes(app), (l) => l.length === 3 && l.every((p) => p.sessionId), "no third pane");
    const c = three.find((p) => p.leafId !== a.leafId && p.leafId !== b.leafId);
    await waitUntil(() => panes(app), (l) => paneOf(l, c.leafId).marks.length > 0, "the third shell never prompted");
    await run(app, "echo \"at:$(pwd)\"");
    await waitUntil(() => panes(app), (l) => hasLine(paneOf(l, c.leafId).lines, `at:${dir}`), `the third shell did not start in ${dir}`);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

for (const shell of ["/bin/bash", "/usr/bin/zsh"]) {
  appTest(`${path.basename(shell)}: a split starts in the directory the shell reported, "%" and all; a report it cannot read keeps the last one`, async (app) => {
    const a = await firstLivePane(app);
    const root = fs.mkdtempSync("/tmp/torvo-e2e-enc-");
    try {
      // "a b" is what a decoder that trusts an unencoded "%20" would land in.
      for (const name of ["a%20b", "a b"]) fs.mkdirSync(path.join(root, name));
      fs.mkdirSync(Buffer.from(`${root}/bad\xff`, "latin1"));
      await run(app, `cd '${root}/a%20b'`);
      await waitUntil(() => tabLabels(app), (l) => l[0] === "a%20b", "the tab did not follow into a%20b");
      // A name that is not UTF-8 has no faithful text form: the pane keeps the last directory.
      await run(app, `cd $'${root}/bad\\xff'`);
      await waitUntil(() => tabLabels(app), (l) => l[0].startsWith("bad"), "the shell did not enter the non-UTF-8 directory");

      await ctrlShift(app, "d");
      const two = await waitUntil(() => panes(app), (l) => l.length === 2 && l.every((p) => p.sessionId), "no second pane");
      const b = two.find((p) => p.leafId !== a.leafId);
      await waitUntil(() => panes(app), (l) => paneOf(l, b.leafId).marks.length > 0, "the second shell never prompted");
      await run(app, 'echo "at:$(pwd)"');
      await waitUntil(() => panes(app), (l) => hasLine(paneOf(l, b.leafId).lines, `at:${root}/a%20b`), `the split did not start in ${root}/a%20b`);
    } finally {
      fs.rmSync(root, { recursive: true, force: true });
    }
  }, { env: { SHELL: shell } });
}

for (const shell of ["/bin/bash", "/usr/bin/zsh"]) {
  appTest(`${path.basename(shell)}: after Ctrl+L the prompt is marked again, on its new line, and takes its command's status`, async (app) => {
    await firstLivePane(app);
    await run(app, "true");
    await waitUntil(() => panes(app), (l) => states(l[0]).slice(-2).join() === "ok,idle", "true did not mark its prompt");
    await app.driver.actions().keyDown(Key.CONTROL).sendKeys("l").keyUp(Key.CONTROL).perform();
    const cleared = await waitUntil(() => panes(app), (l) => l[0].viewport.filter((r) => r.trim() !== "").length === 1, "Ctrl+L did not clear the screen");
    assert.deepEqual(cleared[0].marks.filter((m) => m.line >= cleared[0].baseY).map((m) => [m.line, m.state]), [[cleared[0].baseY, "idle"]], "the redrawn prompt has no mark of its own");
    await run(app, "false");
    const after = await waitUntil(() => panes(app), (l) => l[0].marks.length >= 2 && states(l[0]).slice(-2).join() === "fail,idle", "false did not colour the redrawn prompt's mark");
    assert.equal(after[0].marks.at(-2).line, cleared[0].baseY, "the status went to another line than the redrawn prompt");
  }, { env: { SHELL: shell } });
}
