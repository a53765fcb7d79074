// The progressive keyboard protocol in a real pane: a program pushes it, reads keys typed on the keyboard, pops it.

import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { Key } from "selenium-webdriver";

import { appTest, repoRoot } from "./lib/app.mjs";
import { waitFor } from "./lib/wait.mjs";
import { firstLivePane, panes, run, waitUntil } from "./pane-lib.mjs";

const HELPER = path.join(repoRoot, "tests/e2e/helpers/key_protocol.py");

/** Escape, Ctrl+[, Tab, Ctrl+I, Shift+Enter, Ctrl+C and Alt+X, then the "." that ends a recording. */
async function typeKeys(app) {
  const a = app.driver.actions();
  a.sendKeys(Key.ESCAPE);
  a.keyDown(Key.CONTROL).sendKeys("[").keyUp(Key.CONTROL);
  a.sendKeys(Key.TAB);
  a.keyDown(Key.CONTROL).sendKeys("i").keyUp(Key.CONTROL);
  a.keyDown(Key.SHIFT).sendKeys(Key.ENTER).keyUp(Key.SHIFT);
  a.keyDown(Key.CONTROL).sendKeys("c").keyUp(Key.CONTROL);
  a.keyDown(Key.ALT).sendKeys("x").keyUp(Key.ALT);
  await a.sendKeys(".").perform();
}

const bytes = (hex) => Buffer.from(hex, "hex").toString("latin1");

appTest("a program that pushes the keyboard protocol tells Ctrl+[ from Escape and Ctrl+I from Tab; after its pop the keys are as before", async (app) => {
  await firstLivePane(app);
  const out = path.join(app.dirs.root, "keys.json");
  await run(app, `/usr/bin/python3 ${HELPER} ${out}`);
  await waitUntil(() => panes(app), (l) => l[0].lines.some((x) => x.includes("PUSHED")), "the program did not push the protocol");
  await typeKeys(app);
  await waitUntil(() => panes(app), (l) => l[0].lines.some((x) => x.includes("POPPED")), "the program did not pop the protocol");
  await typeKeys(app);
  const got = JSON.parse(await waitFor(() => (fs.existsSync(out) ? fs.readFileSync(out, "utf8") : null), (v) => v !== null, "the program wrote nothing", 20000));

  assert.equal(got.pushed, "\x1b[?1u", "the query after the push");
  assert.equal(got.alternate, "\x1b[?0u", "the alternate screen did not start with a stack of its own");
  assert.equal(got.back, "\x1b[?1u", "the normal screen lost its flags across the alternate screen");
  assert.equal(got.popped, "\x1b[?0u", "the query after the pop");
  assert.equal(bytes(got.keys_pushed), "\x1b[27u\x1b[91;5u\t\x1b[105;5u\x1b[13;2u\x1b[99;5u\x1b[120;3u.");
  assert.equal(bytes(got.keys_popped), "\x1b\x1b\t\t\r\x03\x1bx.");
});
