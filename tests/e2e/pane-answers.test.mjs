// What programs ask the terminal and what it draws for them, in a real pane: answers read by a
// program in the pane, drawn cells read from the widget, widths compared with the C library.

import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { Key } from "selenium-webdriver";

import { appTest, repoRoot } from "./lib/app.mjs";
import { capturePng, findWindows, xdotool } from "./lib/x11.mjs";
import { sleep, waitFor } from "./lib/wait.mjs";
import { firstLivePane, panes, run, runHelper, type, waitUntil } from "./pane-lib.mjs";

const ESC = "\x1b";
const ST = `${ESC}\\`;
const BEL = "\x07";

/** Pictures for a person to look at. */
const shotDir = process.env.TORVO_E2E_SHOTS ?? path.join(process.env.TORVO_E2E_SCREENSHOTS ?? "tests/e2e/screenshots", "answers");
async function shot(app, name) {
  fs.mkdirSync(shotDir, { recursive: true });
  await app.execAsync(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  await sleep(700);
  capturePng("root", path.join(shotDir, `${name}.png`));
}

const cells = (app, leafId, row) => app.exec((id, r) => window.__torvoPanes.cells(id, r), leafId, row);
const look = (app, leafId) => app.exec((id) => window.__torvoPanes.look(id), leafId);
const rowWith = (pane, text) => pane.viewport.findIndex((l) => l.includes(text));
const printable = (s) => JSON.stringify(s);

appTest(
  "answers and drawing that programs rely on",
  async (app) => {
    const pane = await firstLivePane(app);
    const { leafId, cols, rows } = pane;
    const screen = await app.exec(() => {
      const r = document.querySelector(".xterm-screen").getBoundingClientRect();
      return { width: r.width, height: r.height };
    });

    // Each case: what is sent, what ends the answer, what it must be, and what restores the state.
    const ANSWERS = [
      { name: "cursor report in the pending-wrap state", send: `${ESC}[6;1H${"x".repeat(cols)}${ESC}[6n`, until: "R", want: `${ESC}[6;${cols}R` },
      { name: "private cursor report in the pending-wrap state", send: `${ESC}[6;1H${"x".repeat(cols)}${ESC}[?6n`, until: "R", want: `${ESC}[?6;${cols}R` },
      { name: "cursor report in origin mode", send: `${ESC}[4;18r${ESC}[?6h${ESC}[5;1H${ESC}[6n`, until: "R", want: `${ESC}[5;1R`, after: `${ESC}[?6l${ESC}[r` },
      { name: "reverse video reported set", send: `${ESC}[?5h${ESC}[?5$p`, until: "y", want: `${ESC}[?5;1$y`, after: `${ESC}[?5l` },
      { name: "reverse video reported reset", send: `${ESC}[?5$p`, until: "y", want: `${ESC}[?5;2$y` },
      { name: "132-column mode permanently reset", send: `${ESC}[?3$p`, until: "y", want: `${ESC}[?3;4$y` },
      { name: "132-column mode clears and homes, keeping the width", send: `${ESC}[10;10Hxyz${ESC}[?3h${ESC}[6n${ESC}[18t`, until: "t", want: `${ESC}[1;1R${ESC}[8;${rows};${cols}t` },
      { name: "text-area size in characters", send: `${ESC}[18t`, until: "t", want: `${ESC}[8;${rows};${cols}t` },
      { name: "text-area size in pixels", send: `${ESC}[14t`, until: "t", match: /^\x1b\[4;(\d+);(\d+)t$/ },
      { name: "cell size in pixels", send: `${ESC}[16t`, until: "t", match: /^\x1b\[6;(\d+);(\d+)t$/ },
      { name: "title reports stay off", send: `${ESC}]2;private${BEL}${ESC}[21t${ESC}[20t${ESC}[5n`, until: "n", want: `${ESC}[0n` },
      { name: "tertiary device attributes", send: `${ESC}[=c`, until: "\\x1b\\\\", want: `${ESC}P!|00000000${ST}` },
      { name: "cursor style follows DECSCUSR", send: `${ESC}[4 q${ESC}P$q q${ST}`, until: "\\x1b\\\\", want: `${ESC}P1$r4 q${ST}`, after: `${ESC}[0 q` },
      { name: "graphic rendition in use", send: `${ESC}[0;1;4;31;48;5;17m${ESC}P$qm${ST}`, until: "\\x1b\\\\", want: `${ESC}P1$r0;1;4;31;48;5;17m${ST}`, after: `${ESC}[m` },
      { name: "background colour query ended by BEL", send: `${ESC}]11;?${BEL}`, until: "[\\x07\\\\]", match: /^\x1b\]11;rgb:[0-9a-f]{4}\/[0-9a-f]{4}\/[0-9a-f]{4}\x07$/ },
      { name: "background colour query ended by ST", send: `${ESC}]11;?${ST}`, until: "[\\x07\\\\]", match: /^\x1b\]11;rgb:[0-9a-f]{4}\/[0-9a-f]{4}\/[0-9a-f]{4}\x1b\\$/ },
      { name: "foreground colour query ended by BEL", send: `${ESC}]10;?${BEL}`, until: "[\\x07\\\\]", match: /^\x1b\]10;rgb:[0-9a-f/]{14}\x07$/ },
      { name: "palette colour query ended by BEL", send: `${ESC}]4;1;?${BEL}`, until: "[\\x07\\\\]", match: /^\x1b\]4;1;rgb:[0-9a-f/]{14}\x07$/ },
    ];
    const answers = (await runHelper(app, "ask_terminal.py", ANSWERS)).map((hex) => Buffer.from(hex, "hex").toString("utf8"));
    const got = Object.fromEntries(ANSWERS.map((c, i) => [c.name, answers[i]]));
    for (const c of ANSWERS) {
      if (c.want !== undefined) assert.equal(printable(got[c.name]), printable(c.want), c.name);
      else assert.match(got[c.name], c.match, `${c.name}: ${printable(got[c.name])}`);
    }
    const [, cellH, cellW] = /\[6;(\d+);(\d+)t/.exec(got["cell size in pixels"]).map(Number);
    const [, areaH, areaW] = /\[4;(\d+);(\d+)t/.exec(got["text-area size in pixels"]).map(Number);
    assert.ok(Math.abs(areaW - screen.width) <= 2 && Math.abs(areaH - screen.height) <= 2, `area ${areaW}x${areaH}, screen ${screen.width}x${screen.height}`);
    assert.ok(Math.abs(areaW - cols * cellW) <= cols && Math.abs(areaH - rows * cellH) <= rows, `cell ${cellW}x${cellH} for ${cols}x${rows} in ${areaW}x${areaH}`);

    // Drawn cells: underline kept by a restore, line-drawing 0x5F, scroll down in the current background.
    await run(app, String.raw`clear; printf 'U1:\e[4mAB\e7\e[mC\e8DE\e[m\nG1:\e(0_q_\e(B_\n'`);
    let p = await waitUntil(() => panes(app), (l) => l[0].viewport.some((x) => x.startsWith("G1:")), "the drawn lines did not appear");
    const u = (await cells(app, leafId, rowWith(p[0], "U1:"))).slice(3, 7);
    assert.deepEqual(u.map((c) => [c.chars, c.underline]), [["A", true], ["B", true], ["D", true], ["E", true]], "underline after ESC 8");
    assert.equal(p[0].viewport[rowWith(p[0], "G1:")], "G1: \u2500 _", "0x5F of the line-drawing set");
    await shot(app, "underline-restore");
    await run(app, String.raw`printf '\e[44m\e[2T\e[m'`);
    await waitUntil(() => panes(app), (l) => rowWith(l[0], "U1:") === 2, "scroll down did not move the screen by two rows");
    for (const row of [0, 1]) {
      const bgs = new Set((await cells(app, leafId, row)).map((c) => c.bg));
      assert.deepEqual([...bgs], [4], `row ${row} scrolled in with the current background`);
    }

    // Reverse video swaps the pane's colours (the visual bell) and swaps them back.
    const normal = await look(app, leafId);
    await run(app, String.raw`clear; echo 'visual bell'; printf '\e[?5h'`);
    await waitFor(() => look(app, leafId), (l) => l.background === normal.foreground && l.foreground === normal.background, "reverse video did not swap the colours");
    const paneBackground = await app.exec(() => document.querySelector(".torvo-pane").style.background);
    assert.notEqual(paneBackground, "", "the pane paints its own background too");
    await shot(app, "visual-bell");
    await run(app, String.raw`printf '\e[?5l'`);
    await waitFor(() => look(app, leafId), (l) => l.background === normal.background, "reverse video did not end");

    // Font ligatures can be switched off in the settings, and back on.
    assert.match(normal.calt, /calt/, "ligatures are on by default");
    const ligatureSwitch = '.torvo-sidebar [role="switch"][aria-label="Font ligatures"]';
    await app.driver.actions().keyDown(Key.CONTROL).sendKeys(",").keyUp(Key.CONTROL).perform();
    await waitFor(() => app.exec(() => document.querySelector(".torvo-sidebar")?.getAttribute("data-open") === "true"), (v) => v, "the settings panel did not open");
    await sleep(400);
    await app.exec((sel) => document.querySelector(sel).click(), ligatureSwitch);
    await waitFor(() => look(app, leafId), (l) => l.calt === "", "switching ligatures off left them on");
    const stored = await app.exec(() => JSON.parse(localStorage.getItem("torvo.settings")).fontLigatures);
    assert.equal(stored, false);
    await app.exec((sel) => document.querySelector(sel).click(), ligatureSwitch);
    await waitFor(() => look(app, leafId), (l) => /calt/.test(l.calt), "switching ligatures on did not bring them back");
    await app.driver.actions().sendKeys(Key.ESCAPE).perform();
  },
  { timeout: 180000 },
);

/** Named cases, then every assigned character of the blocks where widths usually go wrong, in runs. */
function widthCases() {
  const named = ["😀", "🚀", "✅", "\u200b", "a\u200bb", "👍🏽", "👨\u200d👩\u200d👧", "漢字", "e\u0301", "한국어", "ｱｲ", "ＡＢ", "…", "✓", "⚡", "❤", "❤\ufe0f", "🥲", "🇩🇪", "\u2060", "\u00ad", "\u0600", "\u4dc0"];
  const blocks = [
    [0x300, 0x36f], [0x600, 0x6ff], [0x1100, 0x115f], [0x2600, 0x27bf], [0x2e80, 0x303e], [0x3040, 0x33ff],
    [0x4dc0, 0x4dff], [0xfe00, 0xfe0f], [0xfe30, 0xfe6f], [0xff00, 0xffef], [0x1f000, 0x1faff],
  ];
  const runs = [];
  for (const [first, last] of blocks) {
    for (let start = first; start <= last; start += 20) {
      let s = "";
      for (let cp = start; cp <= Math.min(last, start + 19); cp++) s += String.fromCodePoint(cp);
      runs.push(s);
    }
  }
  return [...named, ...runs];
}

appTest(
  "character widths agree with the C library's wcwidth, and bash edits a prompt holding emoji in place",
  async (app) => {
    await firstLivePane(app);
    const results = await runHelper(app, "measure_widths.py", widthCases(), 120000);
    const wrong = results.filter(([, libc, drawn]) => libc >= 0 && libc !== drawn);
    assert.deepEqual(wrong.map(([s, libc, drawn]) => `${printable(s)}: wcswidth ${libc}, drawn ${drawn}`), []);
    assert.ok(results.filter(([, libc]) => libc >= 0).length > 200, "too few runs were measured");

    // bash measures its prompt and line with wcwidth: editing in the middle must redraw in place.
    // Typed as escapes, and the line brought in by a key macro: only ASCII crosses the keyboard.
    await run(app, String.raw`clear; PS1=$'\U1F680 \\W \u2705 $ '; bind $'"\\C-xe": "echo \U1F600\u6F22\u5B57\U1F44D\U1F3FD end"'`);
    await waitUntil(() => panes(app), (l) => l[0].lines.at(-1).startsWith("🚀 "), "the emoji prompt did not appear");
    await app.driver.actions().keyDown(Key.CONTROL).sendKeys("x").keyUp(Key.CONTROL).sendKeys("e").perform();
    await waitUntil(() => panes(app), (l) => l[0].lines.at(-1).endsWith("👍🏽 end"), "the macro did not type the line");
    for (let i = 0; i < 4; i++) await app.driver.actions().sendKeys(Key.ARROW_LEFT).perform();
    await type(app, "Z");
    const line = "echo 😀漢字👍🏽Z end";
    await waitUntil(() => panes(app), (l) => l[0].lines.at(-1).endsWith(`$ ${line}`), "the edited line was not drawn where bash put it");
    // The skin-toned thumb is drawn as one piece over its four cells, so what follows stays in place.
    const spans = await app.exec(() => Array.from(document.querySelectorAll(".xterm-rows span"), (s) => s.textContent));
    assert.ok(spans.includes("👍🏽"), `no span of its own for the sequence: ${JSON.stringify(spans)}`);
    await shot(app, "emoji-prompt");
    await type(app, Key.ENTER);
    await waitUntil(() => panes(app), (l) => l[0].lines.some((x) => x === "😀漢字👍🏽Z end"), "the edited command did not run as shown");
  },
  { timeout: 240000 },
);

appTest(
  "a program with focus reporting on reads one report per change of the window's focus",
  async (app) => {
    await firstLivePane(app);
    const [win] = findWindows("Torvo");
    const out = path.join(app.dirs.tmp, "focus.hex");
    await run(app, `python3 ${path.join(repoRoot, "tests/e2e/helpers/input_recorder.py")} ${out} focus`);
    await waitUntil(() => panes(app), (l) => l[0].lines.some((x) => x.includes("RECORDING")), "the recorder did not start");
    const recorded = () => (fs.existsSync(out) ? Buffer.from(fs.readFileSync(out, "utf8"), "hex").toString("latin1") : "");
    // Turning the mode on reports the focus the pane has.
    await waitFor(recorded, (r) => r === `${ESC}[I`, "no report of the focus when the mode was turned on");
    const other = spawn("xmessage", ["-geometry", "300x100+40+40", "elsewhere"], { env: process.env, stdio: "ignore" });
    try {
      const [elsewhere] = await waitFor(() => findWindows("xmessage"), (w) => w.length === 1, "the other window did not appear");
      for (let i = 0; i < 2; i++) {
        xdotool("windowactivate", "--sync", elsewhere);
        await sleep(600);
        xdotool("windowactivate", "--sync", win);
        await sleep(600);
      }
    } finally {
      other.kill();
    }
    // Reports may wait behind the check for a leftover mouse mode; once all could be there, compare.
    const want = `${ESC}[I${ESC}[O${ESC}[I${ESC}[O${ESC}[I`;
    await waitFor(recorded, (r) => r.length >= want.length, "the focus reports did not all arrive");
    await sleep(500);
    assert.equal(printable(recorded()), printable(want));
    await type(app, "q");
  },
  { timeout: 120000 },
);
