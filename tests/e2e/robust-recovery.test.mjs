// The web view's process killed under a working window: the page comes back with the same tabs
// and panes, each pane on its running session with its screen, and a second death soon after is
// reported in the window instead of restarted in a loop.
//
// WebDriver's session ends with the web process it drove, so everything after the kill is seen
// the way a user sees it: through the screen, real keys and clicks, and the files and processes
// the sessions leave.

import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { Key } from "selenium-webdriver";

import { appTest, repoRoot } from "./lib/app.mjs";
import { mainWindow, screenPoint, clickAt } from "./frame-lib.mjs";
import { descendants } from "./lib/processes.mjs";
import { capturePixels, capturePng, getClipboard, setClipboard, windowGeometry, xdotool } from "./lib/x11.mjs";
import { sleep, waitFor } from "./lib/wait.mjs";
import { ctrlShift, firstLivePane, hasLine, panes, run, type, waitUntil } from "./pane-lib.mjs";

const shotDir = process.env.TORVO_SHOTS ?? "";
const RECORDER = path.join(repoRoot, "tests/e2e/helpers/input_recorder.py");

const processes = (app) => descendants(app.driverProcess.pid);
const webProcess = (app) => processes(app).find((p) => p.comm.startsWith("WebKitWebProc"))?.pid;

/** Share of pixels that differ between two captures inside a box of the screen. */
function differingShare(a, b, box) {
  let differ = 0, total = 0;
  for (let y = box.y; y < box.y + box.height; y += 2) {
    for (let x = box.x; x < box.x + box.width; x += 2) {
      total++;
      const p = a.at(x, y), q = b.at(x, y);
      if (Math.abs(p[0] - q[0]) + Math.abs(p[1] - q[1]) + Math.abs(p[2] - q[2]) > 24) differ++;
    }
  }
  return differ / total;
}

/** Types a command line with real keys into the focused pane until `done()` holds. */
async function typeUntil(win, line, done, what) {
  await waitFor(
    async () => {
      if (done()) return true;
      xdotool("windowactivate", "--sync", win);
      xdotool("type", "--delay", "20", line + "\n");
      for (let i = 0; i < 20 && !done(); i++) await sleep(100);
      return done();
    },
    (ok) => ok,
    what,
    60000,
  );
}

appTest("a killed web process comes back with its workspace and its sessions, and a second death is reported", async (app) => {
  const win = await mainWindow(app);
  await firstLivePane(app);
  const file = path.join(app.dirs.tmp, "unsaved.txt");
  await run(app, `vim -u NONE -N ${file}`);
  await waitUntil(() => panes(app), (l) => l[0].buffer === "alternate", "vim never took the screen");
  await type(app, "ihello from before the crash" + Key.ESCAPE);
  await waitUntil(() => panes(app), (l) => l[0].viewport.some((r) => r.includes("hello from before the crash")), "vim shows the text");

  await ctrlShift(app, "d");
  await waitUntil(() => panes(app, 20), (l) => l.length === 2 && l.every((p) => p.sessionId && p.lines.some((x) => x.trim())),
    "the second pane's prompt");
  await run(app, "sleep 1000 &");
  await run(app, "clear");
  await waitUntil(() => panes(app), (l) => l.some((p) => p.buffer === "normal" && p.lines.length === 1), "the shell's screen cleared");

  const before = await panes(app);
  const vim = before.find((p) => p.buffer === "alternate");
  const vimPoint = await screenPoint(app, win, `[data-leaf-slot="${vim.leafId}"] .torvo-pane`);
  const vimBox = await app.exec((id) => {
    const r = document.querySelector(`[data-leaf-slot="${id}"]`).getBoundingClientRect();
    return { x: Math.round(r.left), y: 0, width: Math.round(r.width), height: Math.round(r.bottom) };
  }, vim.leafId);
  const g = windowGeometry(win);
  const box = { x: g.x + vimBox.x, y: g.y, width: vimBox.width, height: vimBox.height };
  const shells = processes(app).filter((p) => p.comm === "bash" || p.comm === "vim" || p.comm === "sleep");
  await sleep(500);
  const pixelsBefore = capturePixels("root");
  if (shotDir) capturePng("root", path.join(shotDir, "19-recovery-before.png"));

  const killed = webProcess(app);
  assert.ok(killed, "the web view's process");
  process.kill(killed, "SIGKILL");
  await waitFor(() => webProcess(app), (pid) => pid && pid !== killed, "a new web process", 20000);

  // The right pane (the active one, as before) takes real keys: its shell still has the job.
  const jobs = path.join(app.dirs.tmp, "jobs.txt");
  await typeUntil(win, `jobs > ${jobs}`, () => fs.existsSync(jobs) && /sleep 1000/.test(fs.readFileSync(jobs, "utf8")),
    "the job is not in the restarted pane's shell");
  // Vim's screen is drawn again where it was: the same split, the same text.
  await waitFor(() => differingShare(pixelsBefore, capturePixels("root"), box), (share) => share < 0.02,
    "vim's pane never looked as before", 20000);
  if (shotDir) capturePng("root", path.join(shotDir, "19-recovery-after.png"));
  // No session was started again: the same shells, the same vim, the same job.
  const same = (list) => list.map((p) => `${p.comm}:${p.pid}`).sort();
  assert.deepEqual(same(processes(app).filter((p) => p.comm === "bash" || p.comm === "vim" || p.comm === "sleep")), same(shells));

  // The same vim still holds the unsaved text and writes it.
  await clickAt(vimPoint);
  await typeUntil(win, ":w", () => fs.existsSync(file), "vim never wrote the file");
  assert.equal(fs.readFileSync(file, "utf8"), "hello from before the crash\n");

  // Dying again this soon: the window says so (a plain page) and is not restarted in a loop.
  const second = webProcess(app);
  process.kill(second, "SIGKILL");
  await waitFor(() => capturePixels("root").at(g.x + Math.round(g.width / 2), g.y + Math.round(g.height / 2)),
    (p) => p[0] === 0x1e && p[1] === 0x1e && p[2] === 0x1e, "the window never showed that the display stopped", 20000);
  if (shotDir) capturePng("root", path.join(shotDir, "19-recovery-gave-up.png"));
}, { timeout: 180000 });

appTest("the output redrawn after a restart is not answered again and does not set the clipboard again", async (app) => {
  const win = await mainWindow(app);
  await firstLivePane(app);
  // A program set the clipboard before the crash; the user copied something else since.
  await run(app, "printf '\\033]52;c;%s\\a' $(printf OLD | base64)");
  await waitFor(getClipboard, (t) => t === "OLD", "the program's clipboard write");
  setClipboard("NEW");
  const out = path.join(app.dirs.tmp, "answers.hex");
  const read = () => (fs.existsSync(out) ? Buffer.from(fs.readFileSync(out, "utf8"), "hex").toString("latin1") : "");
  // The device attributes name sixel graphics (4): inline images are on by default.
  const answers = "\x1b[0n\x1b[?62;4;9;22c";
  await run(app, `/usr/bin/python3 ${RECORDER} ${out} alt ask`);
  await waitFor(read, (got) => got === answers, "the program's queries were answered");

  const killed = webProcess(app);
  process.kill(killed, "SIGKILL");
  await waitFor(() => webProcess(app), (pid) => pid && pid !== killed, "a new web process", 20000);
  // A key typed into the restarted page arrives after anything the redrawn output drew out of it.
  await typeUntil(win, "x", () => read().includes("x"), "the restarted pane never took a key");
  const got = read();
  assert.equal(JSON.stringify(got.slice(0, got.indexOf("x"))), JSON.stringify(answers), "the program read answers twice");
  assert.equal(getClipboard(), "NEW", "the redrawn output set the clipboard again");
}, { timeout: 120000 });

appTest("an idle hidden tab shows no new-output dot after a restart redraws it", async (app) => {
  const win = await mainWindow(app);
  await firstLivePane(app);
  await ctrlShift(app, "t");
  await waitUntil(() => panes(app, 20), (l) => l.length === 2 && l.every((p) => p.sessionId && p.lines.some((x) => x.trim())),
    "the second tab's prompt");
  await sleep(800);
  const hidden = await app.exec(() => {
    const r = document.querySelectorAll(".torvo-tab")[0].getBoundingClientRect();
    return { x: Math.round(r.left), y: Math.round(r.top), width: Math.round(r.width), height: Math.round(r.height) };
  });
  assert.equal(await app.exec(() => document.querySelector(".torvo-activity-dot")), null, "a dot before the restart");
  const g = windowGeometry(win);
  const box = { x: g.x + hidden.x, y: g.y + hidden.y, width: hidden.width, height: hidden.height };
  const before = capturePixels("root");

  const killed = webProcess(app);
  process.kill(killed, "SIGKILL");
  await waitFor(() => webProcess(app), (pid) => pid && pid !== killed, "a new web process", 20000);
  // The dot is a few pixels of the tab: any of them changing is a dot pulsing in it.
  const unchanged = () => differingShare(before, capturePixels("root"), box) < 0.003;
  // Past the page's start, its tabs' entry animation and the sessions' replay; a dot stays.
  await sleep(3000);
  await waitFor(unchanged, Boolean, "the hidden tab drawn again without a dot", 10000);
  for (let i = 0; i < 16; i++) {
    await sleep(250);
    assert.ok(unchanged(), "the hidden tab shows a new-output dot after the restart");
  }
}, { timeout: 120000 });
