// The wheel in a real pane: smooth scrolling over the scrollback, or straight to a program that wants it.

import assert from "node:assert/strict";

import { appTest } from "./lib/app.mjs";
import { firstLivePane, hasLine, panes, run, waitUntil } from "./pane-lib.mjs";

/** Wheel notches on the terminal's screen; answers the container transforms seen meanwhile. */
function wheel(app, deltaY, notches) {
  return app.execAsync(
    (dy, n) =>
      new Promise((resolve) => {
        const screen = document.querySelector("[data-leaf-slot] .xterm-screen");
        const container = document.querySelector("[data-leaf-slot] .torvo-pane > div");
        const seen = new Set();
        let frames = 0;
        const watch = () => {
          seen.add(container.style.transform);
          if (++frames < 90) requestAnimationFrame(watch);
          else resolve([...seen]);
        };
        for (let i = 0; i < n; i++) {
          screen.dispatchEvent(new WheelEvent("wheel", { deltaY: dy, deltaMode: 0, bubbles: true, cancelable: true, clientX: 50, clientY: 50 }));
        }
        requestAnimationFrame(watch);
      }),
    deltaY,
    notches,
  );
}

appTest("the wheel scrolls the scrollback smoothly, and a program with mouse reporting gets it instead", async (app) => {
  await firstLivePane(app);
  await run(app, "seq 1 400");
  const bottom = await waitUntil(() => panes(app), (l) => hasLine(l[0].lines, "400"), "no output");

  const moved = await wheel(app, -120, 3);
  const up = (await panes(app))[0];
  assert.ok(up.viewportY < bottom[0].viewportY, "the viewport moved up");
  assert.ok(moved.some((t) => t !== "translate3d(0px, 0px, 0px)"), `the content moved by pixels: ${moved}`);

  await run(app, "printf '\\033[?1000h'; cat -v");
  await new Promise((r) => setTimeout(r, 500));
  const before = (await panes(app))[0];
  const seen = await wheel(app, -120, 2);
  assert.deepEqual(seen, ["translate3d(0px, 0px, 0px)"], "the pane did not move under the program");
  // cat -v shows the wheel reports it received (button 64: wheel up) as ^[[M`...
  await waitUntil(() => panes(app), (l) => l[0].lines.some((x) => x.includes("^[[M`")), "the program never got the wheel");
  assert.equal((await panes(app))[0].viewportY, before.viewportY, "the scrollback did not scroll");
});
