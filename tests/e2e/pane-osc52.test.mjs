// Programs set the clipboard with OSC 52: the clipboard and the primary selection take the text;
// reads get no answer; oversized writes and writes with the setting off change nothing.

import assert from "node:assert/strict";

import { appTest } from "./lib/app.mjs";
import { getClipboard, getPrimary, setClipboard } from "./lib/x11.mjs";
import { firstLivePane, hasLine, panes, run, waitUntil } from "./pane-lib.mjs";
import { sleep, waitFor } from "./lib/wait.mjs";

/** Runs a command line and waits for the line it prints last. */
async function runUntil(app, line, done) {
  await run(app, `${line}; echo ${done.slice(0, 3)}''${done.slice(3)}`);
  await waitUntil(() => panes(app), (l) => hasLine(l[0].lines, done), `"${line}" never finished`);
}

appTest("OSC 52 writes set the clipboard and the primary selection; reads, oversized writes and writes switched off do nothing", async (app) => {
  await firstLivePane(app);
  setClipboard("before");

  await run(app, `printf '\\e]52;c;%s\\a' "$(printf hi | base64)"`);
  await waitFor(getClipboard, (t) => t === "hi", "the clipboard did not take the program's text", 10000);

  await run(app, `printf '\\e]52;p;%s\\a' "$(printf 'caf\\303\\251 primary' | base64)"`);
  await waitFor(getPrimary, (t) => t === "café primary", "the primary selection did not take the program's text", 10000);

  // A read gets no answer: nothing arrives on the program's input within two seconds.
  await runUntil(app, `printf '\\e]52;c;?\\a'; IFS= read -t 2 -rs -d $'\\a' ans; echo "answer:[\${#ans}]"`, "read-done");
  assert.ok(hasLine((await panes(app))[0].lines, "answer:[0]"), "a clipboard read was answered");

  // Over the cap (1 MiB of text): refused whole, the clipboard keeps what it had.
  await runUntil(app, `printf '\\e]52;c;%s\\a' "$(head -c 1100000 /dev/zero | tr '\\0' x | base64 -w0)"`, "big-done");
  await sleep(500);
  assert.equal(getClipboard(), "hi", "an oversized write reached the clipboard");

  // Switched off in the settings: ignored.
  await app.exec(() => {
    const key = "torvo.settings";
    localStorage.setItem(key, JSON.stringify({ ...JSON.parse(localStorage.getItem(key)), programClipboard: false }));
  });
  await app.driver.navigate().refresh();
  await firstLivePane(app);
  await runUntil(app, `printf '\\e]52;c;%s\\a' "$(printf off | base64)"`, "off-done");
  await sleep(500);
  assert.equal(getClipboard(), "hi", "a write with the setting off reached the clipboard");
});
