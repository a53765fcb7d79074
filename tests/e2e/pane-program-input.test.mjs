// Keys and clicks that belong to the program in the pane: they reach it unchanged and paste nothing.

import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { Key } from "selenium-webdriver";

import { appTest, repoRoot } from "./lib/app.mjs";
import { setClipboard, xdotool } from "./lib/x11.mjs";
import { sleep, waitFor } from "./lib/wait.mjs";
import { cellPoint, clickAt, firstLivePane, hasLine, panes, run, type, waitUntil } from "./pane-lib.mjs";

const RECORDER = path.join(repoRoot, "tests/e2e/helpers/input_recorder.py");

/** Runs the recorder in the pane with the given modes; resolves once it reads the terminal raw. */
async function startRecorder(app, out, modes) {
  await run(app, `/usr/bin/python3 ${RECORDER} ${out} ${modes}`);
  await waitUntil(() => panes(app), (l) => l[0].lines.some((x) => x.includes("RECORDING")), "the recorder did not start");
}

/** Ends the recorder and answers what it read. */
async function stopRecorder(app, out) {
  await sleep(400);
  await type(app, "q");
  await waitUntil(() => panes(app), (l) => l[0].buffer === "normal", "the recorder did not end");
  return Buffer.from(fs.readFileSync(out, "utf8"), "hex").toString("latin1");
}

appTest("with mouse reporting on, right and middle clicks reach the program only; Shift+right-click pastes", async (app) => {
  const a = await firstLivePane(app);
  const out = path.join(app.dirs.root, "clicks.hex");
  setClipboard("CLIP-TEXT");
  await startRecorder(app, out, "alt mouse paste");
  await clickAt(await cellPoint(app, a.leafId, 5, 5), 3);
  await clickAt(await cellPoint(app, a.leafId, 6, 6), 2);
  await sleep(300);
  const got = await stopRecorder(app, out);
  assert.match(got, /\x1b\[<2;6;6M/, `no right-button report in ${JSON.stringify(got)}`);
  assert.match(got, /\x1b\[<1;7;7M/, `no middle-button report in ${JSON.stringify(got)}`);
  assert.ok(!got.includes("CLIP-TEXT") && !got.includes("\x1b[200~"), `a click pasted: ${JSON.stringify(got)}`);

  // Shift+right-click is the way to paste while a program takes the mouse.
  const out2 = path.join(app.dirs.root, "shift.hex");
  await startRecorder(app, out2, "alt mouse paste");
  xdotool("keydown", "shift");
  await clickAt(await cellPoint(app, a.leafId, 5, 5), 3);
  xdotool("keyup", "shift");
  await sleep(300);
  assert.ok((await stopRecorder(app, out2)).includes("\x1b[200~CLIP-TEXT\x1b[201~"), "Shift+right-click did not paste");
});

appTest("a right click in vim with mouse=a leaves the buffer unchanged", async (app) => {
  const a = await firstLivePane(app);
  const file = path.join(app.dirs.root, "notes.txt");
  fs.writeFileSync(file, "line one\nline two\nline three\n");
  setClipboard("INJECTED\n");
  await run(app, `vim -u NONE -N -i NONE -c 'set mouse=a' ${file}`);
  const shown = (l) => hasLine(l[0].viewport, "line two") && l[0].buffer === "alternate" && l[0].mouseTracking !== "none";
  await waitUntil(() => panes(app), shown, "vim did not show the file with the mouse on");
  await clickAt(await cellPoint(app, a.leafId, 1, 3), 3);
  await sleep(800);
  // :q refuses to leave a changed buffer, so vim ending proves the buffer is unchanged.
  await type(app, Key.ESCAPE);
  await type(app, ":q" + Key.ENTER);
  const after = await waitUntil(() => panes(app), (l) => l[0].buffer === "normal", "vim did not quit: its buffer changed");
  assert.ok(!after[0].lines.some((x) => x.includes("INJECTED")));
  assert.equal(fs.readFileSync(file, "utf8"), "line one\nline two\nline three\n");
});

appTest("Ctrl+V, Ctrl+_, Ctrl+/ and, in the alternate screen, Alt+Left/Right reach the program unchanged", async (app) => {
  await firstLivePane(app);
  const out = path.join(app.dirs.root, "keys.hex");
  setClipboard("CLIP-TEXT");
  await startRecorder(app, out, "alt paste");
  xdotool("key", "ctrl+v");
  xdotool("key", "ctrl+underscore");
  xdotool("key", "ctrl+slash");
  xdotool("key", "alt+Left");
  xdotool("key", "alt+Right");
  const got = await stopRecorder(app, out);
  assert.equal(got, "\x16\x1f\x1f\x1b[1;3D\x1b[1;3C");
  const size = await app.exec(() => JSON.parse(localStorage.getItem("torvo.settings")).fontSize);
  assert.equal(size, 13, "Ctrl+_ changed the font size");
});

appTest("Alt+Left in zsh with an empty .zshrc moves the cursor one word left", async (app) => {
  fs.writeFileSync(path.join(app.dirs.home, ".zshrc"), "");
  await firstLivePane(app);
  await type(app, "echo one two three");
  xdotool("key", "alt+Left");
  await type(app, "X");
  xdotool("key", "alt+Right");
  await type(app, "Y" + Key.ENTER);
  await waitUntil(() => panes(app), (l) => hasLine(l[0].lines, "one two XthreeY"), "Alt+Left/Right did not move by words");
}, { env: { SHELL: "/bin/zsh" } });

appTest("keys typed while a write is in flight go to the program as one write, in order", async (app) => {
  await firstLivePane(app);
  const out = path.join(app.dirs.root, "burst.hex");
  await startRecorder(app, out, "");
  // Watch the page's pty_write commands and hold their answers, so the first write stays in flight.
  await app.exec(() => {
    const channel = window.webkit.messageHandlers.torvo;
    const post = channel.postMessage.bind(channel);
    const bridge = window.__torvoBridge;
    const receive = bridge.receive.bind(bridge);
    const gate = (window.__writeGate = { writes: [], ids: new Set(), held: [], holding: true });
    channel.postMessage = (message) => {
      const m = JSON.parse(message);
      if (m.cmd === "pty_write") {
        gate.writes.push(m.args.data);
        gate.ids.add(m.id);
      }
      post(message);
    };
    bridge.receive = (items, texts) => {
      const answer = (it) => (it[0] === "r" || it[0] === "j") && gate.ids.has(it[1]);
      gate.held.push(...items.filter((it) => gate.holding && answer(it)));
      receive(items.filter((it) => !(gate.holding && answer(it))), texts);
    };
    gate.release = () => {
      gate.holding = false;
      receive(gate.held.splice(0));
    };
  });
  const writes = () => app.exec(() => window.__writeGate.writes);
  xdotool("type", "--delay", "20", "abcdefghij");
  await sleep(500);
  assert.deepEqual(await writes(), ["a"], "more than one write went out while the first was in flight");
  await app.exec(() => window.__writeGate.release());
  await waitFor(writes, (w) => w.length === 2, "the queued keys were not sent");
  assert.deepEqual(await writes(), ["a", "bcdefghij"]);
  assert.equal(await stopRecorder(app, out), "abcdefghij");
});

appTest("wide characters and an emoji typed in one go reach the program once each, whole", async (app) => {
  await firstLivePane(app);
  const out = path.join(app.dirs.root, "wide.hex");
  await startRecorder(app, out, "");
  // The emoji has no key: WebKit hands it over as the end of a composition that never started.
  const text = "a漢字😀b😀";
  await type(app, text);
  assert.equal(await stopRecorder(app, out), Buffer.from(text, "utf8").toString("latin1"));
});

appTest("control characters, Alt on the editing keys and the application keypad reach the program as in other terminals", async (app) => {
  await firstLivePane(app);
  // [keys typed, bytes the program reads]; each chord alone, so a missing one shows in the table.
  const table = [
    ["ctrl+asciicircum", "\x1e"], // Ctrl+^ (Ctrl+Shift+6): vim's alternate file
    ["ctrl+question", "\x7f"],
    ["ctrl+shift+space", "\x00"],
    ["alt+Prior", "\x1b[5;3~"],
    ["alt+Next", "\x1b[6;3~"],
    ["alt+Insert", "\x1b[2;3~"],
    ["KP_Begin", "\x1b[E"],
  ];
  const keypad = [
    ["KP_Enter", "\x1bOM"],
    ["KP_Add", "\x1bOk"],
    ["KP_Subtract", "\x1bOm"],
    ["KP_Multiply", "\x1bOj"],
    ["KP_Divide", "\x1bOo"],
  ];
  const record = async (name, modes, rows) => {
    const out = path.join(app.dirs.root, `${name}.hex`);
    await startRecorder(app, out, modes);
    const read = () => Buffer.from(fs.existsSync(out) ? fs.readFileSync(out, "utf8") : "", "hex").toString("latin1");
    const got = [];
    for (const [keys, bytes] of rows) {
      const before = read().length;
      xdotool("key", keys);
      // Until the expected number of bytes is in (or a while has passed), then a little longer for extras.
      for (let t = 0; t < 30 && read().length < before + bytes.length; t++) await sleep(100);
      await sleep(150);
      got.push([keys, read().slice(before)]);
    }
    await stopRecorder(app, out);
    assert.deepEqual(got, rows.map(([keys, bytes]) => [keys, bytes]));
  };
  await record("plain", "alt", table);
  await record("keypad", "alt keypad", keypad);
  // Without application keypad mode the keypad sends what the main keys send.
  await record("numeric", "alt", [["KP_Enter", "\r"], ["KP_Add", "+"], ["KP_Subtract", "-"], ["KP_Multiply", "*"], ["KP_Divide", "/"]]);
});
