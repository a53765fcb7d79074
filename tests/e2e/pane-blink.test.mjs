// Blinking text blinks: its cells lose their glyphs every other beat, and the rest of the screen
// stays as it is.

import assert from "node:assert/strict";

import { appTest } from "./lib/app.mjs";
import { capturePixels } from "./lib/x11.mjs";
import { sleep } from "./lib/wait.mjs";
import { mainWindow, screenPoint } from "./frame-lib.mjs";
import { firstLivePane, hasLine, panes, run, waitUntil } from "./pane-lib.mjs";

// Lit: a green block; unlit: the dark background.
const green = (p) => p[1] > 120 && p[1] > p[0] + 40;

appTest("blinking text blinks at the cursor's rate while steady text stays lit", async (app) => {
  await firstLivePane(app);
  // A row of full blocks: the rapid-blink ones on the left, steady ones after them.
  await run(app, "clear; printf '\\e[6;32m%s\\e[25m%s\\e[0m\\n' '████' '████'; echo BLINK''-SHOWN");
  await waitUntil(() => panes(app), (l) => hasLine(l[0].lines, "BLINK-SHOWN"), "the blocks were never printed");
  const win = await mainWindow(app);
  const origin = await screenPoint(app, win, ".torvo-pane .xterm-screen", 0, 0);
  const cell = await app.exec(() => {
    const r = document.querySelector(".torvo-pane .xterm-screen").getBoundingClientRect();
    const p = window.__torvoPanes.list(1)[0];
    return { w: r.width / p.cols, h: r.height / p.rows };
  });
  const blinking = [];
  const steady = [];
  for (let i = 0; i < 16; i++) {
    const px = capturePixels("root");
    const y = Math.round(origin.y + cell.h / 2);
    blinking.push(green(px.at(Math.round(origin.x + cell.w * 1.5), y)));
    steady.push(green(px.at(Math.round(origin.x + cell.w * 5.5), y)));
    await sleep(150);
  }
  assert.ok(blinking.includes(true) && blinking.includes(false), `the blinking blocks never changed: ${blinking}`);
  assert.ok(steady.every(Boolean), `the steady blocks did not stay lit: ${steady}`);
});
