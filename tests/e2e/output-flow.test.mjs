// The output path under load: the page's queue stays within the flow-control bound and the
// flood's last screen is drawn, a long stream arrives byte for byte, and a lost WebGL context
// still leaves a terminal that draws.

import assert from "node:assert/strict";

import { appTest } from "./lib/app.mjs";
import { withMeteredSession } from "./lib/meteredSession.mjs";
import { firstLivePane, hasLine, panes, run, waitUntil } from "./pane-lib.mjs";

const KiB = 1024;
const MiB = 1024 * KiB;
// The host's high watermark of unacknowledged output plus one event, the most the page may
// ever hold unparsed (src/pty/flow_control.h).
const HIGH_WATERMARK = 4 * MiB;
const ONE_BATCH = 512 * KiB;

appTest(
  "a flood never leaves more unparsed output in the page than the flow-control bound",
  async (app) => {
    const pane = await firstLivePane(app);
    // 24 MiB: five times the bound, so the shell outruns the widget again and again.
    await run(app, "head -c 25165824 /dev/zero | tr '\\0' 'y' | fold -w 100; echo; echo FLOOD-DONE");
    const done = await waitUntil(
      () => panes(app, 5),
      (l) => hasLine(l[0].lines, "FLOOD-DONE"),
      "the flood never finished",
      280000,
    );
    const flow = done.find((p) => p.leafId === pane.leafId).flow;
    console.log(`# most output held unparsed in the page: ${(flow.maxUnparsed / MiB).toFixed(2)} MiB`);
    assert.ok(flow.received > 24 * MiB, `the pane received ${flow.received} characters`);
    assert.ok(
      flow.maxUnparsed <= HIGH_WATERMARK + ONE_BATCH,
      `the page held ${flow.maxUnparsed} characters unparsed at once`,
    );
    assert.equal(flow.unparsed, 0, "everything written has been parsed");
    // Frames are rationed during a flood; the last one must still be drawn when it ends.
    await waitUntil(
      () => app.exec(() => document.querySelector(".xterm-rows")?.textContent ?? ""),
      (text) => text.includes("FLOOD-DONE"),
      "the screen at the end of the flood was never drawn",
      5000,
    );
  },
  { timeout: 320000 },
);

/**
 * In the page: a session of its own runs `command`; resolves with the characters that followed
 * `start` up to the session's exit, or an error.
 */
async function countAfterMarker(openMeteredSession, command, start, limitMs) {
  let seen = "";
  let counting = false;
  let count = 0;
  let other = 0;
  let exited = false;
  let lastData = performance.now();
  const session = await openMeteredSession({
    cols: 120,
    rows: 40,
    onData: (payload) => {
      lastData = performance.now();
      let text = payload;
      if (!counting) {
        seen += text;
        const at = seen.indexOf(start);
        if (at >= 0) {
          counting = true;
          text = seen.slice(at + start.length);
          seen = "";
        } else {
          seen = seen.slice(-start.length);
          text = "";
        }
      }
      for (let i = 0; i < text.length; i++) {
        if (text.charCodeAt(i) === 0x7a) count++;
        else other++;
      }
    },
    onExit: () => {
      exited = true;
    },
  });
  try {
    await session.write(command + "\r");
    const begin = performance.now();
    // Data may trail the exit event: wait for both, then for quiet.
    while (!(exited && performance.now() - lastData > 500)) {
      if (performance.now() - begin > limitMs) return { error: `no exit within ${limitMs} ms`, count, other };
      await new Promise((r) => setTimeout(r, 50));
    }
    return { count, other, counting };
  } finally {
    await session.close();
  }
}

appTest(
  "every byte of a long stream reaches the page, no more and no fewer",
  async (app) => {
    await app.hooks();
    const bytes = 24 * MiB + 12345; // not a multiple of any read or batch size
    // Output processing off, so the terminal adds no carriage returns; the marker's printf
    // differs from its echo, which shows the command as typed.
    const command = `stty -echo -onlcr; printf 'BE''GIN\\n'; exec sh -c "head -c ${bytes} /dev/zero | tr '\\\\0' z"`;
    await app.driver.manage().setTimeouts({ script: 260000 });
    const got = await app.execAsync(withMeteredSession(countAfterMarker), command, "BEGIN\n", 240000);
    assert.equal(got.error, undefined, got.error);
    assert.equal(got.count, bytes, `characters after the marker: ${got.count} 'z' and ${got.other} others`);
    assert.equal(got.other, 0);
  },
  { timeout: 300000 },
);

appTest("a pane whose WebGL context is lost keeps drawing, first with a new context, then without WebGL", async (app) => {
  const pane = await firstLivePane(app);
  const canvases = () => app.exec(() => document.querySelectorAll(".xterm-screen canvas").length);
  const renderer = () => app.exec(() => window.__torvoPanes.list(1)[0].renderer);
  // Panes draw with WebGL first only on macOS; elsewhere the pane is switched to it here.
  assert.ok(await app.execAsync((leaf) => window.__torvoPanes.useWebgl(leaf), pane.leafId), "the pane cannot draw with WebGL");
  assert.equal(await renderer(), "webgl");
  const loseContext = () =>
    app.exec(() => {
      for (const c of document.querySelectorAll(".xterm-screen canvas")) {
        const gl = c.getContext("webgl2");
        gl?.getExtension("WEBGL_lose_context")?.loseContext();
      }
    });

  await loseContext();
  await waitUntil(() => app.exec(() => window.__torvoPanes.list(1)[0].webglLosses), (n) => n === 1, "the first loss was never noticed", 30000);
  await waitUntil(renderer, (r) => r === "webgl", "no second WebGL renderer after the first loss", 30000);
  await run(app, "echo after-first-loss");
  await waitUntil(() => panes(app, 10), (l) => hasLine(l[0].lines, "after-first-loss"), "no output after the first loss");

  await loseContext();
  await waitUntil(renderer, (r) => r === "dom", "the pane never fell back from WebGL", 30000);
  await run(app, "echo after-second-loss");
  // The default renderer draws rows into the document: the text must be on screen, not only in
  // the buffer.
  await waitUntil(
    () => app.exec(() => document.querySelector(".xterm-rows")?.textContent ?? ""),
    (text) => text.includes("after-second-loss"),
    "the fallback renderer never drew the output",
  );
  assert.equal(await canvases(), 0, "no WebGL canvas is left");
  const [p] = await panes(app, 5);
  assert.equal(p.leafId, pane.leafId);
});
