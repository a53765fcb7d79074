// Progress programs report (OSC 9;4): each state drawn on the program's tab and, for the active tab,
// in the title bar; the report "0" and the end of the command take it away.

import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { Key } from "selenium-webdriver";

import { appTest, screenshotDir } from "./lib/app.mjs";
import { capturePng } from "./lib/x11.mjs";
import { sleep } from "./lib/wait.mjs";
import { clickElement, tabSelector, tabs } from "./frame-lib.mjs";
import { ctrlShift, firstLivePane, run, type, waitUntil } from "./pane-lib.mjs";

/** The bars on the active tab and on the title bar: state, value and drawn width. */
const bars = (app) =>
  app.exec(() => {
    const read = (sel) => {
      const el = document.querySelector(sel);
      if (!el) return null;
      return { state: el.dataset.state, now: el.getAttribute("aria-valuenow"), width: el.style.getPropertyValue("--torvo-progress") };
    };
    return { tab: read('.torvo-tab[data-active="true"] .torvo-tab-progress'), title: read(".torvo-titlebar-progress") };
  });

/** A picture of the tab and title bar in each state, for a person to look at. */
async function shot(app, name) {
  const dir = path.join(screenshotDir, "progress");
  fs.mkdirSync(dir, { recursive: true });
  await sleep(400); // the bar's width eases in
  capturePng("root", path.join(dir, `${name}.png`));
}

appTest("each progress state shows on the tab and the title bar; it ends with the report 0 and with the command", async (app) => {
  await firstLivePane(app);

  // One command walks through the states, a line of input apart; the last report ends the bar.
  await run(app, `for s in '1;40' 2 '4;70' 3 '1;100' 0; do printf '\\e]9;4;%s\\e\\\\' "$s"; read -r _; done`);
  const steps = [
    ["value", "40", "40%"],
    ["error", "40", "40%"], // an error without a value keeps the one it had
    ["paused", "70", "70%"],
    ["indeterminate", null, "100%"],
    ["value", "100", "100%"],
  ];
  for (const [state, now, width] of steps) {
    const got = await waitUntil(() => bars(app), (b) => b.tab?.state === state && b.tab.now === now, `the tab never showed ${state} ${now}`);
    assert.deepEqual(got.title, got.tab, "the title bar shows the active tab's progress");
    assert.equal(got.tab.width, width);
    await shot(app, `${state}-${now ?? "none"}`);
    await type(app, Key.ENTER);
  }
  await waitUntil(() => bars(app), (b) => b.tab === null && b.title === null, "the report 0 left a bar");
  await type(app, Key.ENTER);

  // A hidden tab keeps its bar on the tab; the title bar shows the active tab's, which has none.
  await run(app, `printf '\\e]9;4;1;55\\a'; read -r _`);
  await waitUntil(() => bars(app), (b) => b.tab?.now === "55", "the tab never showed 55");
  const [first] = await tabs(app);
  await ctrlShift(app, "t");
  await waitUntil(() => tabs(app), (t) => t.length === 2 && !t[0].active, "the second tab never opened");
  const hidden = await app.exec((sel) => document.querySelector(sel)?.getAttribute("aria-valuenow") ?? null, `${tabSelector(first.id)} .torvo-tab-progress`);
  assert.equal(hidden, "55", "the hidden tab lost its bar");
  assert.deepEqual(await bars(app), { tab: null, title: null }, "the title bar showed a hidden tab's progress");
  await clickElement(app, tabSelector(first.id));
  await waitUntil(() => bars(app), (b) => b.title?.now === "55", "the title bar never showed the tab shown again");

  // The prompt after the command ends it, without a report.
  await type(app, Key.ENTER);
  await waitUntil(() => bars(app), (b) => b.tab === null && b.title === null, "the progress outlived its command");
});
