// Inline images: a sixel picture (img2sixel) and an OSC 1337 file (imgcat) are drawn in the pane as
// the source shows them; a picture over the pixel cap is refused with the pane still answering;
// the "Inline images" switch takes the pictures away in a running pane and draws no new ones.

import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { Key } from "selenium-webdriver";

import { appTest, repoRoot } from "./lib/app.mjs";
import { capturePixels } from "./lib/x11.mjs";
import { sleep, waitFor } from "./lib/wait.mjs";
import { clickElement, mainWindow, screenPoint } from "./frame-lib.mjs";
import { firstLivePane, hasLine, panes, run, waitUntil } from "./pane-lib.mjs";

const RED = [255, 0, 0];
const BLUE = [0, 0, 255];
const GREEN = [0, 255, 0];
const imgcat = path.join(repoRoot, "tests/e2e/helpers/imgcat.sh");
const askTerminal = path.join(repoRoot, "tests/e2e/helpers/ask_terminal.py");

/** The terminal's answer to the primary device attributes request, as a program in the pane reads it. */
async function deviceAttributes(app, dir, tag) {
  const cases = path.join(dir, `${tag}.json`);
  const out = path.join(dir, `${tag}-answer.json`);
  fs.writeFileSync(cases, JSON.stringify([{ send: "\x1b[c", until: "c" }]));
  await run(app, `python3 ${askTerminal} ${cases} ${out}`);
  const hex = await waitFor(() => (fs.existsSync(out) ? JSON.parse(fs.readFileSync(out, "utf8"))[0] : null), (v) => v !== null, "no device attributes");
  return Buffer.from(hex, "hex").toString("latin1");
}

/** Two 40×40 blocks side by side, as a PNG; the big one is over the per-image pixel cap. */
function fixtures() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "torvo-e2e-images-"));
  const pair = (left, right, file) => {
    execFileSync("convert", ["-size", "40x40", `xc:${left}`, "-size", "40x40", `xc:${right}`, "+append", path.join(dir, file)]);
    return path.join(dir, file);
  };
  const big = path.join(dir, "big.png");
  execFileSync("convert", ["-size", "4200x2600", "xc:#00ff00", big]);
  return { dir, redBlue: pair("#ff0000", "#0000ff", "red-blue.png"), blueRed: pair("#0000ff", "#ff0000", "blue-red.png"), big };
}

const near = (got, want) => got.every((v, i) => Math.abs(v - want[i]) <= 8);

/** The colours at the centres of the picture's two halves and just right of it, top-left of the screen. */
async function sample(app, win) {
  const origin = await screenPoint(app, win, ".torvo-pane .xterm-screen", 0, 0);
  // Two frames: the image layer is drawn with the text.
  await app.execAsync(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  const px = capturePixels("root");
  return [px.at(origin.x + 20, origin.y + 20), px.at(origin.x + 60, origin.y + 20), px.at(origin.x + 100, origin.y + 20)];
}

/** Clears the screen, runs `line` (its picture lands top left) and waits for the mark it prints after. */
async function show(app, line, done) {
  await run(app, `clear; ${line}; echo ${done.slice(0, 3)}''${done.slice(3)}`);
  await waitUntil(() => panes(app), (l) => hasLine(l[0].lines, done), `"${line}" never finished`);
  await sleep(300);
}

async function expectPicture(app, win, [left, right], what) {
  let last = null;
  for (let i = 0; i < 30; i++) {
    last = await sample(app, win);
    if (near(last[0], left) && near(last[1], right) && !near(last[2], left) && !near(last[2], right)) return;
    await sleep(200);
  }
  assert.fail(`${what}: sampled ${JSON.stringify(last)}, wanted ${JSON.stringify([left, right])} then the background`);
}

async function expectNoPicture(app, win, colours, what) {
  await sleep(500);
  const got = await sample(app, win);
  for (const c of got) for (const colour of colours) assert.ok(!near(c, colour), `${what}: ${JSON.stringify(got)}`);
}

appTest("sixel and OSC 1337 pictures show as their source; oversized ones are refused; the switch takes them away", async (app) => {
  const files = fixtures();
  const win = await mainWindow(app);
  await firstLivePane(app);

  // Programs that look before they draw (lsix, chafa) find sixel graphics (4) in the device attributes.
  assert.match(await deviceAttributes(app, files.dir, "on"), /^\x1b\[\?62;4;9;22c$/);
  await show(app, `img2sixel ${files.redBlue}`, "sixel-done");
  await expectPicture(app, win, [RED, BLUE], "the sixel picture");

  await show(app, `${imgcat} ${files.blueRed}`, "imgcat-done");
  await expectPicture(app, win, [BLUE, RED], "the OSC 1337 picture");

  // Over the pixel cap, either way in: nothing drawn, and the pane goes on answering.
  await show(app, `img2sixel ${files.big}`, "big-sixel-done");
  await expectNoPicture(app, win, [GREEN], "an oversized sixel picture was drawn");
  await show(app, `${imgcat} ${files.big}`, "big-imgcat-done");
  await expectNoPicture(app, win, [GREEN], "an oversized OSC 1337 picture was drawn");
  // A file that claims more bytes than one picture may have is refused before its data.
  await show(app, `printf '\\e]1337;File=inline=1;size=99999999:%s\\a' "$(base64 -w0 ${files.redBlue})"`, "claimed-done");
  await expectNoPicture(app, win, [RED, BLUE], "a picture claiming too many bytes was drawn");

  // Switched off in a running pane: the picture on screen goes, and new ones are not drawn.
  await show(app, `img2sixel ${files.redBlue}`, "again-done");
  await expectPicture(app, win, [RED, BLUE], "the sixel picture before the switch");
  await app.driver.actions().keyDown(Key.CONTROL).sendKeys(",").keyUp(Key.CONTROL).perform();
  const sw = '.torvo-sidebar [role="switch"][aria-label="Inline images"]';
  await screenPoint(app, win, sw);
  await clickElement(app, sw);
  await waitUntil(() => app.exec((s) => document.querySelector(s).getAttribute("aria-checked"), sw), (v) => v === "false", "the switch went off");
  await app.driver.actions().keyDown(Key.CONTROL).sendKeys(",").keyUp(Key.CONTROL).perform();
  await waitUntil(() => app.exec(() => document.querySelector(".torvo-sidebar")?.getAttribute("data-open")), (v) => v !== "true", "the panel closed");
  await expectNoPicture(app, win, [RED, BLUE], "the picture stayed after the switch went off");
  await app.exec(() => document.querySelector(".torvo-pane .xterm-helper-textarea")?.focus());
  await show(app, `${imgcat} ${files.redBlue}`, "off-done");
  await expectNoPicture(app, win, [RED, BLUE], "a picture was drawn with the switch off");
  assert.equal(await deviceAttributes(app, files.dir, "off"), "\x1b[?1;2c", "sixel graphics still claimed with the switch off");
});
