// The wheel in a real pane: smooth scrolling over the scrollback, or straight to a program that wants it.

import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";

import { appTest, repoRoot } from "./lib/app.mjs";
import { sleep } from "./lib/wait.mjs";
import { findWindows, xdotool } from "./lib/x11.mjs";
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

/**
 * Real wheel notches over the pane from the pointer (X buttons 4 up, 5 down), in groups:
 * [-2, 1] is two notches up, then one down.
 */
async function turn(app, groups) {
  const [win] = findWindows("Torvo");
  assert.ok(win, "no Torvo window");
  const at = await app.exec(() => {
    const r = document.querySelector("[data-leaf-slot] .torvo-pane").getBoundingClientRect();
    return [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)];
  });
  const steps = ["mousemove", "--window", win, String(at[0]), String(at[1]), "sleep", "0.1"];
  for (const n of groups) steps.push("click", "--repeat", String(Math.abs(n)), "--delay", "40", n < 0 ? "4" : "5", "sleep", "0.06");
  xdotool(...steps);
}

/**
 * What the pane shows, read in one go: the container's transform, where the widget's screen
 * and its first and last rendered rows lie in the pane, the rendered rows' text (when the
 * widget draws rows as elements) and the rows the widget says the viewport holds.
 */
function view(app) {
  return app.exec(() => {
    const host = document.querySelector("[data-leaf-slot] .torvo-pane");
    const pane = window.__torvoPanes.list(1)[0];
    const box = host.getBoundingClientRect();
    const rows = [...host.querySelectorAll(".xterm-rows > div")];
    const top = (el) => el.getBoundingClientRect().top - box.top;
    return {
      transform: host.firstElementChild.style.transform,
      screenTop: top(host.querySelector(".xterm-screen")),
      firstRowTop: rows.length ? top(rows[0]) : null,
      lastRowBottom: rows.length ? rows[rows.length - 1].getBoundingClientRect().bottom - box.top : null,
      paneHeight: box.height,
      rendered: rows.length ? rows.map((r) => r.textContent.replace(/\u00a0/g, " ").trimEnd()) : null,
      widget: pane.viewport.map((l) => l.trimEnd()),
      buffer: pane.buffer,
      viewportY: pane.viewportY,
      baseY: pane.baseY,
    };
  });
}

const REST = "translate3d(0px, 0px, 0px)";

/** Waits until the wheel has settled: no offset, and the rendered rows are the widget's. */
async function atRest(app, what) {
  await sleep(600); // past the spring-back delay and the easing
  const v = await waitUntil(
    () => view(app),
    (v) => v.transform === REST && (v.rendered === null || JSON.stringify(v.rendered) === JSON.stringify(v.widget)),
    `${what}: the pane never came to rest on whole rows`,
  );
  return v;
}

/** Every row the program drew is on screen: nothing shifted up or down by a leftover offset. */
function assertAligned(v, base, what) {
  assert.equal(v.screenTop, base.screenTop, `${what}: the widget's screen moved`);
  if (v.firstRowTop !== null) {
    assert.equal(v.firstRowTop, base.firstRowTop, `${what}: the first row moved`);
    assert.ok(v.lastRowBottom <= v.paneHeight, `${what}: the last row is cut (${v.lastRowBottom} > ${v.paneHeight})`);
  }
}

appTest("wheel turns come back exactly: at the end no offset is left, and in the history the view keeps its place", async (app) => {
  await firstLivePane(app);
  await run(app, "seq 1 300");
  await waitUntil(() => panes(app), (l) => hasLine(l[0].lines, "300"), "no output");
  const base = await atRest(app, "before any wheel");

  // Sequences that end at the end of the buffer: any rest of a notch must spring back.
  for (const groups of [[-1, 1], [-2, 1, -1, 3], [2], [-1, 1, -1, 1, -1, 1]]) {
    await turn(app, groups);
    const v = await atRest(app, `turns ${groups}`);
    assert.equal(v.viewportY, v.baseY, `turns ${groups}: the view is back at the end`);
    assertAligned(v, base, `turns ${groups}`);
  }

  // A turn up into the history stops there, on whole rows, and stays.
  await turn(app, [-3]);
  const up = await atRest(app, "three notches up");
  assert.ok(up.viewportY < up.baseY, "the view is in the history");
  assertAligned(up, base, "three notches up");
  await sleep(500);
  const still = await view(app);
  assert.equal(still.viewportY, up.viewportY, "the view kept its place");
  assert.equal(still.transform, REST);
});

appTest("a full-screen program started right after wheel turns shows every row it draws", async (app) => {
  await firstLivePane(app);
  await run(app, "seq 1 300");
  await waitUntil(() => panes(app), (l) => hasLine(l[0].lines, "300"), "no output");
  const base = await atRest(app, "before any wheel");

  // Draws row1..rowN over the whole alternate screen and waits, its input not echoed.
  fs.writeFileSync(
    path.join(app.dirs.tmp, "screen.sh"),
    `stty -echo
n=$(stty size | cut -d' ' -f1)
printf '\\033[?1049h\\033[H'
i=1
while [ $i -le $n ]; do printf "row$i"; [ $i -lt $n ] && printf '\\r\\n'; i=$((i+1)); done
sleep 60
`,
  );
  await turn(app, [-1, 1]);
  await run(app, 'sh "$TMPDIR/screen.sh"'); // before the wheel's rest has settled
  await waitUntil(
    () => view(app),
    (v) => v.buffer === "alternate" && v.widget[v.widget.length - 1] === `row${v.widget.length}`,
    "the program never drew its screen",
  );
  const shown = await atRest(app, "the program's screen");
  assert.equal(shown.widget[0], "row1");
  assertAligned(shown, base, "the program's screen");

  // The wheel over the program goes to the widget; the pane does not move.
  await turn(app, [-2, 1]);
  const after = await atRest(app, "wheel over the program");
  assertAligned(after, base, "wheel over the program");
  assert.deepEqual(after.widget, shown.widget, "the program's screen is unchanged");
});

appTest("a wheel notch over less moves as many lines as over the normal screen's history", async (app) => {
  await firstLivePane(app);
  await run(app, "seq 1 300");
  await waitUntil(() => panes(app), (l) => hasLine(l[0].lines, "300"), "no output");
  await atRest(app, "before any wheel");
  const end = await view(app);
  await turn(app, [-3]);
  const up = await atRest(app, "three notches up the history");
  const historyLines = end.viewportY - up.viewportY;
  // Over 20 px a notch, far more than the one line a notch the program used to get.
  assert.ok(historyLines > 3, `three notches moved the history only ${historyLines} lines`);

  // A program on the alternate screen without the mouse (as less and man are) reads arrow keys.
  const out = path.join(app.dirs.root, "wheel.hex");
  await run(app, `/usr/bin/python3 ${path.join(repoRoot, "tests/e2e/helpers/input_recorder.py")} ${out} alt`);
  await waitUntil(() => panes(app), (l) => l[0].buffer === "alternate" && l[0].lines.some((x) => x.includes("RECORDING")), "the recorder did not start");
  await turn(app, [3]);
  await sleep(500);
  await turn(app, [-3]);
  await sleep(500);
  xdotool("type", "q");
  await waitUntil(() => panes(app), (l) => l[0].buffer === "normal", "the recorder did not end");
  const got = Buffer.from(fs.readFileSync(out, "utf8"), "hex").toString("latin1");
  assert.equal(got, "\x1b[B".repeat(historyLines) + "\x1b[A".repeat(historyLines));
});
