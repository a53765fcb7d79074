// Malformed and oversized input from the page: a lone surrogate in typed text, a message over the
// host's size limit, and a 10 MB paste reaching the shell complete and in order.

import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";

import { appTest } from "./lib/app.mjs";
import { firstLivePane, hasLine, panes, run, type, waitUntil } from "./pane-lib.mjs";

appTest("a lone surrogate in typed text reaches the shell as U+FFFD and typing goes on", async (app) => {
  await firstLivePane(app);
  // Built in the page: a lone surrogate would not survive the automation's own JSON on the way in.
  await app.exec(() => {
    const area = document.querySelector(".xterm-helper-textarea");
    area.dispatchEvent(new InputEvent("input", { data: "echo LONE\uD800HALF\r", inputType: "insertText", bubbles: true }));
  });
  await type(app, "echo AFTER-$((6*7))\n");
  const lines = await waitUntil(() => panes(app, 20), (l) => hasLine(l[0].lines, "AFTER-42"), "typing after the lone surrogate never reached the shell");
  assert.ok(hasLine(lines[0].lines, "LONE\uFFFDHALF"), `the broken text arrives repaired: ${JSON.stringify(lines[0].lines)}`);
});

appTest("a message over the size limit is refused with an error, and the pane still works", async (app) => {
  const pane = await firstLivePane(app);
  const answer = await app.execAsync(
    (id) =>
      window.__torvoTest.invoke("pty_write", { id, data: "x".repeat(17 * 1024 * 1024) }).then(
        () => "resolved",
        (e) => String(e),
      ),
    pane.sessionId,
  );
  assert.match(answer, /too large/);
  await run(app, "echo STILL-$((40+2))");
  await waitUntil(() => panes(app, 20), (l) => hasLine(l[0].lines, "STILL-42"), "the pane stopped working");
});

appTest(
  "a 10 MB paste reaches the shell complete and in order while the window keeps answering",
  async (app) => {
    await firstLivePane(app);
    // Lines under the terminal's 4096-byte line limit, with multi-byte characters so the pieces the
    // paste travels in meet characters of every width, a pair of surrogates among them.
    const lines = [];
    for (let i = 0, size = 0; size < 10 * 1024 * 1024; i++) {
      const line = `${String(i).padStart(7, "0")} é€😀 ${"abcdefghij".repeat(8)}\n`;
      lines.push(line);
      size += Buffer.byteLength(line);
    }
    const text = lines.join("");
    const out = path.join(app.dirs.tmp, "pasted.txt");
    await run(app, `stty -echo; cat > '${out}'; stty echo; echo PASTED-$((3*4))`);
    await waitUntil(() => fs.existsSync(out), (ok) => ok, "cat never started");
    await app.exec((t) => {
      const area = document.querySelector(".xterm-helper-textarea");
      const data = new DataTransfer();
      data.setData("text/plain", t);
      area.dispatchEvent(new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true }));
    }, text);
    // cat has not asked for bracketed paste, so the pane asks before sending the lines.
    await waitUntil(() => app.exec(() => document.querySelector(".torvo-paste-confirm .torvo-dialog-confirm") !== null), (ok) => ok, "no question before the paste");
    await app.exec(() => document.querySelector(".torvo-paste-confirm .torvo-dialog-confirm").click());
    // The page keeps answering while the paste moves: every poll below is a round trip through it.
    await waitUntil(() => fs.statSync(out).size, (n) => n >= Buffer.byteLength(text), "the paste never arrived whole", 240000);
    await type(app, "\u0004"); // end of input for cat
    await waitUntil(() => panes(app, 10), (l) => hasLine(l[0].lines, "PASTED-12"), "cat never finished");
    const got = fs.readFileSync(out, "utf8");
    assert.equal(got.length, text.length, "the paste arrived at its full length");
    assert.ok(got === text, "the paste arrived byte for byte, in order");
  },
  { timeout: 300000 },
);
