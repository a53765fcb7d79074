// Full-screen programs in a real pane: their history joins the scrollback; stale mouse reporting is switched off.

import assert from "node:assert/strict";
import { By } from "selenium-webdriver";

import { appTest } from "./lib/app.mjs";
import { firstLivePane, hasLine, panes, run, waitUntil } from "./pane-lib.mjs";

const isPrompt = (line) => /[#$]\s*$/.test(line) && !line.includes("alt");

appTest("what a full-screen program scrolled away is kept above the next prompt", async (app) => {
  const pane = await firstLivePane(app);
  assert.ok(pane.rows < 100, "the program must scroll more than a screen");
  await run(app, "printf '\\033[?1049h'; for i in $(seq 1 100); do echo alt $i; sleep 0.02; done; printf '\\033[?1049l'");
  const done = await waitUntil(
    () => panes(app, 400),
    (l) => l[0].buffer === "normal" && hasLine(l[0].lines, "alt 100") && isPrompt(l[0].lines.at(-1)),
    "the history never came back",
    30000,
  );
  const lines = done[0].lines;
  const start = lines.indexOf("alt 1");
  assert.ok(start > 0, "the first line that scrolled away is there");
  assert.deepEqual(
    lines.slice(start, start + 100),
    Array.from({ length: 100 }, (_, i) => `alt ${i + 1}`),
    "every line once, in order",
  );
  assert.ok(isPrompt(lines[start + 100]), `the prompt follows the history, got ${JSON.stringify(lines[start + 100])}`);
});

appTest("mouse reporting left on by a dead program types nothing at the prompt and is turned off", async (app) => {
  await firstLivePane(app);
  // What a program killed in the middle of its run leaves behind.
  await run(app, "printf '\\033[?1000h\\033[?1006h'; echo armed");
  await waitUntil(() => panes(app), (l) => hasLine(l[0].lines, "armed") && l[0].mouseTracking !== "none", "reporting never came on");

  const screen = await app.driver.findElement(By.css("[data-leaf-slot] .xterm-screen"));
  for (let i = 0; i < 3; i++) await app.driver.actions().move({ origin: screen, x: 10 * i, y: 5 }).click().perform();
  await waitUntil(() => panes(app), (l) => l[0].mouseTracking === "none", "mouse reporting stayed on");

  await run(app, "echo clean");
  const after = await waitUntil(() => panes(app), (l) => hasLine(l[0].lines, "clean"), "the shell stopped answering");
  const typed = after[0].lines.find((l) => l.includes("echo clean"));
  assert.ok(!/\[<|\d+;\d+;\d+[Mm]/.test(typed), `reports reached the shell: ${JSON.stringify(typed)}`);
});
