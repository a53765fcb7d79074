// Panes that get very small by ways the split limit does not cover: deeply nested splits and
// boxes squeezed to a few pixels or hidden. The page keeps answering and settles.

import assert from "node:assert/strict";

import { appTest } from "./lib/app.mjs";
import { sleep } from "./lib/wait.mjs";
import { ctrlShift, firstLivePane, hasLine, panes, run, waitUntil } from "./pane-lib.mjs";

/** Makes every slot look roomy to the split check, so splits go on past the usable minimum. */
function pretendRoomy(app, on) {
  return app.exec((on) => {
    if (!window.__realRect) {
      window.__realRect = Element.prototype.getBoundingClientRect;
      Element.prototype.getBoundingClientRect = function () {
        if (window.__roomy && this.hasAttribute("data-leaf-slot")) return new DOMRect(0, 0, 10000, 10000);
        return window.__realRect.call(this);
      };
    }
    window.__roomy = on;
  }, on);
}

/** Widget size changes and resizes sent, over every pane. */
async function sizeActivity(app) {
  const list = await panes(app, 1);
  return list.map((p) => `${p.widgetResizes.length}/${p.resizesSent}`).join(" ");
}

/** Waits until the panes' size activity has stayed the same for a second. */
async function settled(app, what) {
  let last = await sizeActivity(app);
  for (let i = 0; i < 30; i++) {
    await sleep(1000);
    const now = await sizeActivity(app);
    if (now === last) return now;
    last = now;
  }
  assert.fail(`${what}: the panes kept resizing (${last})`);
}

appTest("nine nested splits past the usable size leave a page that answers at once", async (app) => {
  await firstLivePane(app);
  await pretendRoomy(app, true);
  // Each split nests one level deeper; with every level laying out its content again, the
  // seventh level alone kept the page busy for about a minute.
  for (let i = 0; i < 9; i++) await ctrlShift(app, "d");
  await pretendRoomy(app, false);
  const list = await waitUntil(() => panes(app, 5), (l) => l.length === 10 && l.every((p) => p.sessionId), "every pane has its shell", 30000);
  assert.equal(list.length, 10);
  await settled(app, "after the splits");
  await run(app, "echo deep-$((40+2))");
  await waitUntil(() => panes(app), (l) => l.some((p) => hasLine(p.lines, "deep-42")), "the newest pane answers", 10000);
});

appTest("a pane squeezed to a few pixels, hidden, or just over the fit limit stops resizing and comes back", async (app) => {
  const first = await firstLivePane(app);
  await ctrlShift(app, "d");
  const two = await waitUntil(() => panes(app, 5), (l) => l.length === 2 && l.every((p) => p.sessionId), "the split's shell");
  const squeezed = two.find((p) => p.leafId !== first.leafId);
  const wide = { cols: squeezed.cols, rows: squeezed.rows };
  for (const box of ["width: 2px", "width: 0", "height: 3px", "display: none", "width: 21px", "height: 21px"]) {
    await app.exec((id, box) => {
      let style = document.getElementById("squeeze");
      if (!style) {
        style = document.createElement("style");
        style.id = "squeeze";
        document.head.appendChild(style);
      }
      style.textContent = `[data-leaf-slot="${id}"] { ${box} !important; }`;
    }, squeezed.leafId, box);
    await settled(app, box);
    const p = (await panes(app, 1)).find((x) => x.leafId === squeezed.leafId);
    assert.ok(p.cols >= 1 && p.rows >= 1, `${box}: the widget kept a size (${p.cols}x${p.rows})`);
  }
  await app.exec(() => document.getElementById("squeeze").remove());
  await waitUntil(() => panes(app, 1), (l) => {
    const p = l.find((x) => x.leafId === squeezed.leafId);
    return p.cols === wide.cols && p.rows === wide.rows;
  }, "the pane fits its box again");
  await run(app, "echo back-$((40+2))");
  await waitUntil(() => panes(app), (l) => l.some((p) => p.leafId === squeezed.leafId && hasLine(p.lines, "back-42")), "the squeezed pane answers", 10000);
});
