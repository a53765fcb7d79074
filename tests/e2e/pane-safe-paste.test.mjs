// Pasted text in a real pane: markers and control characters never act, and lines that would run
// one by one are shown first.

import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { Key } from "selenium-webdriver";

import { spawn } from "node:child_process";

import { appTest } from "./lib/app.mjs";
import { drag, dragSourceBinary } from "./lib/drag.mjs";
import { findWindows, setClipboard, windowGeometry, xdotool } from "./lib/x11.mjs";
import { sleep, waitFor } from "./lib/wait.mjs";
import { ctrlShift, firstLivePane, hasLine, panes, run, type, waitUntil } from "./pane-lib.mjs";

const dialog = (app) =>
  app.exec(() => {
    const d = document.querySelector(".torvo-paste-confirm");
    return d ? { title: d.querySelector(".torvo-dialog-title").textContent, preview: d.querySelector(".torvo-dialog-preview").textContent } : null;
  });

for (const shell of ["/bin/bash", "/bin/zsh"]) {
  appTest(`${path.basename(shell)}: a paste holding the end marker and raw controls runs nothing`, async (app) => {
    await firstLivePane(app);
    const victim = path.join(app.dirs.root, "INJECTED");
    const second = path.join(app.dirs.root, "ALSO");
    setClipboard(`echo harmless \x1b[201~\ntouch ${victim}\x1b[201~\x03\x7f\rtouch ${second}`);
    await ctrlShift(app, "v");
    // The shell holds the whole paste in its command line, markers gone, and runs none of it.
    const shown = await waitUntil(
      () => panes(app),
      (l) => l[0].lines.some((x) => x.includes(`touch ${second}`)),
      "the paste never reached the command line",
    );
    const text = shown[0].lines.join("\n");
    assert.ok(text.includes("echo harmless") && text.includes(`touch ${victim}`), text);
    assert.ok(!text.includes("201~") && !text.includes("^["), `markers arrived: ${text}`);
    await sleep(1500);
    assert.ok(!fs.existsSync(victim) && !fs.existsSync(second), "a pasted command ran");
    assert.equal(shown[0].buffer, "normal");
  }, { env: { SHELL: shell } });
}

appTest("a paste with a line end into sh asks first, showing the lines; Escape or a habitual Enter sends nothing, Paste sends them", async (app) => {
  await firstLivePane(app);
  setClipboard("echo one-''LINE\necho two-''LINE\n");
  await ctrlShift(app, "v");
  const asked = await waitUntil(() => dialog(app), (d) => d !== null, "no question before the paste");
  assert.equal(asked.title, "Paste 2 lines?");
  assert.equal(asked.preview, "echo one-''LINE\necho two-''LINE");

  await app.driver.actions().sendKeys(Key.ESCAPE).perform();
  await waitUntil(() => dialog(app), (d) => d === null, "Escape did not close the question");
  await run(app, "echo after-''cancel");
  const after = await waitUntil(() => panes(app), (l) => hasLine(l[0].lines, "after-cancel"), "typing after the question failed");
  assert.ok(!after[0].lines.some((x) => x.includes("one-")), "a cancelled paste was sent");

  // The default button is Cancel: Enter pressed out of habit sends nothing.
  await ctrlShift(app, "v");
  await waitUntil(() => dialog(app), (d) => d !== null, "no question the second time");
  await app.driver.actions().sendKeys(Key.ENTER).perform();
  await waitUntil(() => dialog(app), (d) => d === null, "Enter did not close the question");

  // One line ending in a line end would run at once: it asks too.
  setClipboard("echo single-''LINE\n");
  await ctrlShift(app, "v");
  const single = await waitUntil(() => dialog(app), (d) => d !== null, "no question before a single line with its line end");
  assert.equal(single.title, "Paste 1 line?");
  await app.driver.actions().sendKeys(Key.ESCAPE).perform();
  await waitUntil(() => dialog(app), (d) => d === null, "Escape did not close the question");
  await run(app, "echo after-''enter");
  const quiet = await waitUntil(() => panes(app), (l) => hasLine(l[0].lines, "after-enter"), "typing after the question failed");
  assert.ok(!quiet[0].lines.some((x) => x.includes("one-LINE") || x.includes("single-LINE")), "a paste was sent without agreement");

  setClipboard("echo one-''LINE\necho two-''LINE\n");
  await ctrlShift(app, "v");
  await waitUntil(() => dialog(app), (d) => d !== null, "no question the third time");
  await app.driver.actions().sendKeys(Key.TAB, Key.ENTER).perform();
  // sh prints its next prompt while the second line is echoed: an output line may follow a prompt.
  const ran = (lines, word) => lines.some((x) => x.endsWith(word) && !x.includes("echo"));
  await waitUntil(() => panes(app), (l) => ran(l[0].lines, "one-LINE") && ran(l[0].lines, "two-LINE"), "the agreed paste did not run");
  assert.equal(await dialog(app), null);
}, { env: { SHELL: "/bin/sh" } });

appTest("dropped names holding ^C or bytes that are not UTF-8 are typed so bash reads back the exact names", async (app) => {
  await firstLivePane(app);
  const dir = Buffer.from(fs.mkdtempSync(path.join(app.dirs.root, "drop-")));
  const names = [Buffer.from("int\x03rupt"), Buffer.from([0x63, 0x61, 0x66, 0xe9])]; // "caf" + Latin-1 é
  const files = names.map((n) => Buffer.concat([dir, Buffer.from("/"), n]));
  for (const f of files) fs.writeFileSync(f, "x");
  const uri = (bytes) => "file://" + [...bytes].map((b) => (/[A-Za-z0-9/._-]/.test(String.fromCharCode(b)) ? String.fromCharCode(b) : "%" + b.toString(16).padStart(2, "0"))).join("");

  await type(app, "for f in ");
  let ids = [];
  await waitFor(() => (ids = findWindows("Torvo")), (l) => l.length === 1, "the Torvo window");
  const win = windowGeometry(ids[0]);
  const [screenW, screenH] = xdotool("getdisplaygeometry").split(" ").map(Number);
  const source = spawn(dragSourceBinary(), [String(Math.min(screenW - 170, win.x + win.width + 10)), String(screenH - 170), ...files.map(uri)], { stdio: "ignore" });
  try {
    let sourceId = [];
    await waitFor(() => (sourceId = findWindows("drag-source")), (l) => l.length === 1, "the drag source window");
    const sg = windowGeometry(sourceId[0]);
    await drag({ x: sg.x + 80, y: sg.y + 80 }, { x: win.x + Math.round(win.width / 2), y: win.y + Math.round(win.height / 2) });
    await waitUntil(() => panes(app), (l) => l[0].lines.join("").includes("caf\\xe9"), "the drop was not typed");
  } finally {
    source.kill();
  }
  // Typed raw, ^C would have interrupted the line; each escaped name must name its file.
  await run(app, `; do test -e "$f" && echo "found-\${#f}"; done`);
  const lengths = files.map((f) => `found-${f.length}`);
  await waitUntil(() => panes(app), (l) => lengths.every((want) => hasLine(l[0].lines, want)), `bash did not find ${lengths.join(", ")}`);
});
