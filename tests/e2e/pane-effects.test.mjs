// Screen effects in a real pane: each switches only its overlay and leaves the terminal as it was.

import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { Key } from "selenium-webdriver";

import { appTest } from "./lib/app.mjs";
import { capturePixels, capturePng } from "./lib/x11.mjs";
import { sleep } from "./lib/wait.mjs";
import { ctrlShift, firstLivePane, hasLine, panes, run, waitUntil } from "./pane-lib.mjs";

/** Screens go where the run keeps its pictures, for a person to look at. */
const shotDir = process.env.TORVO_E2E_SHOTS ?? path.join(process.env.TORVO_E2E_SCREENSHOTS ?? "tests/e2e/screenshots", "effects");
async function shot(app, name) {
  fs.mkdirSync(shotDir, { recursive: true });
  // Two frames and a while more: a loaded machine presents a strong glow's frames late.
  await app.execAsync(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  await sleep(2000);
  capturePng("root", path.join(shotDir, `${name}.png`));
}

const overlays = (app) =>
  app.exec(() => {
    const host = document.querySelector(".torvo-pane");
    const [, top, bottom, scan, glow] = Array.from(host.children);
    const r = host.getBoundingClientRect();
    const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
    const look = (e) => ({ display: e.style.display, background: e.style.background, opacity: e.style.opacity, filter: e.style.backdropFilter || e.style.webkitBackdropFilter || "" });
    // Without a GPU the pane glows through its glyphs' shadows instead of a backdrop filter.
    const glyph = Array.from(host.querySelectorAll(".xterm-rows span")).find((e) => e.textContent.includes("quick brown"));
    const textGlow = { layer: host.dataset.glow ?? "", shadow: host.style.getPropertyValue("--torvo-glow-shadow"), drawn: glyph ? getComputedStyle(glyph).textShadow : "none" };
    return { top: look(top), bottom: look(bottom), scan: look(scan), glow: look(glow), textGlow, pointerReachesTerminal: hit?.closest(".xterm") !== null };
  });

/** How many pixels of the window's middle differ between two captures. */
function differingPixels(a, b) {
  let n = 0;
  for (let y = Math.floor(a.height * 0.2); y < a.height * 0.8; y += 2)
    for (let x = Math.floor(a.width * 0.2); x < a.width * 0.8; x += 2) if (a.at(x, y).some((c, i) => Math.abs(c - b.at(x, y)[i]) > 8)) n++;
  return n;
}

/**
 * Checks a scanline background: dark alpha (the web view keeps colours at 8 bits, so near
 * enough), line thickness and period.
 */
function assertScanlines(background, alpha, line, period) {
  const m = /^repeating-linear-gradient\(rgba\(0, 0, 0, ([\d.]+)\) 0px, rgba\(0, 0, 0, [\d.]+\) (\d+)px, transparent (\d+)px, transparent (\d+)px\)$/.exec(background);
  assert.ok(m, background);
  assert.ok(Math.abs(Number(m[1]) - alpha) < 0.003, `alpha ${m[1]}, expected ${alpha}`);
  assert.deepEqual([m[2], m[3], m[4]].map(Number), [line, line, period], background);
}

/** Runs the palette command whose label matches `text`. */
async function palette(app, text) {
  await ctrlShift(app, "p");
  await waitUntil(() => app.exec(() => document.querySelector(".torvo-palette-input") !== null), (v) => v, "the palette did not open");
  await app.driver.actions().sendKeys(text).perform();
  await app.driver.actions().sendKeys(Key.ENTER).perform();
  await waitUntil(() => app.exec(() => document.querySelector(".torvo-palette") === null), (v) => v, "the palette did not close");
}

async function restartWith(app, patch) {
  await app.exec((p) => {
    const key = "torvo.settings";
    localStorage.setItem(key, JSON.stringify({ ...JSON.parse(localStorage.getItem(key)), ...p }));
  }, patch);
  await app.driver.navigate().refresh();
  await firstLivePane(app);
  await showText(app);
}

async function showText(app) {
  await run(app, "clear; for c in 31 32 33 34 35 36 37; do printf '\\033[1;%sm  The quick brown fox jumps over the lazy dog %s\\033[0m\\n' $c $c; done; echo end''-of-sample");
  await waitUntil(() => panes(app), (l) => hasLine(l[0].lines, "end-of-sample"), "the sample text did not show");
}

appTest("vignette, scanlines and glow each change only their overlay", async (app) => {
  await firstLivePane(app);
  await showText(app);
  const before = (await panes(app))[0];
  const off = await overlays(app);
  for (const o of [off.top, off.bottom, off.scan, off.glow]) assert.equal(o.display, "none");
  await shot(app, "effects-off");
  const pixelsOff = capturePixels("root");

  const unchanged = async (what) => {
    const now = (await panes(app))[0];
    assert.deepEqual([now.sessionId, now.cols, now.rows], [before.sessionId, before.cols, before.rows], `${what} changed the terminal`);
    assert.ok(hasLine(now.lines, "end-of-sample"), `${what} changed the content`);
    assert.ok((await overlays(app)).pointerReachesTerminal, `${what} keeps the pointer from the terminal`);
  };

  await palette(app, "vignette");
  const v = await waitUntil(() => overlays(app), (o) => o.top.display === "block", "the vignette did not show");
  assert.equal(v.bottom.display, "block");
  assert.match(v.top.background, /linear-gradient\(.*rgb\(10, 10, 11\).*transparent/);
  assert.equal(v.scan.display, "none");
  await shot(app, "vignette");
  await unchanged("the vignette");
  await palette(app, "vignette");
  await waitUntil(() => overlays(app), (o) => o.top.display === "none", "the vignette did not go");

  await palette(app, "CRT scanlines");
  const s = await waitUntil(() => overlays(app), (o) => o.scan.display === "block", "the scanlines did not show");
  assert.equal(s.scan.opacity, "0.92");
  assertScanlines(s.scan.background, 0.329, 1, 4);
  assert.equal(s.glow.display, "none");
  await shot(app, "crt-45");
  await unchanged("the scanlines");
  await palette(app, "CRT scanlines");

  // The panes of this machine draw text as elements: the glow is the glyphs' own shadows, and
  // the backdrop overlay, which draws nothing without a GPU, stays off.
  await palette(app, "text glow");
  const g = await waitUntil(() => overlays(app), (o) => o.textGlow.layer === "text", "the glow did not show");
  assert.deepEqual([g.glow.display, g.glow.filter], ["none", ""]);
  assert.match(g.textGlow.drawn, /rgb.*\d+(\.\d+)?px/, "the glyphs cast no shadow");
  await shot(app, "glow-55");
  const pixelsOn = capturePixels("root");
  const differ = differingPixels(pixelsOff, pixelsOn);
  assert.ok(differ > 500, `the glow changed only ${differ} sampled pixels`);
  if (process.env.TORVO_GLOW_SHOTS) {
    capturePng("root", path.join(process.env.TORVO_GLOW_SHOTS, "18-glow-on.png"));
  }
  await unchanged("the glow");
  await palette(app, "text glow");
  const gone = await waitUntil(() => overlays(app), (o) => o.textGlow.layer === "", "the glow did not go");
  assert.equal(gone.textGlow.drawn, "none");
  if (process.env.TORVO_GLOW_SHOTS) {
    await shot(app, "glow-off");
    capturePng("root", path.join(process.env.TORVO_GLOW_SHOTS, "18-glow-off.png"));
  }
});

appTest("intensities set the scanline pattern and the glow; a glow of 0 leaves no filter", async (app) => {
  await firstLivePane(app);
  await restartWith(app, { crt: true, crtIntensity: 100 });
  const strong = await overlays(app);
  assert.equal(strong.scan.opacity, "1");
  assertScanlines(strong.scan.background, 0.67, 2, 3);
  await shot(app, "crt-100");
  await restartWith(app, { crtIntensity: 1 });
  assertScanlines((await overlays(app)).scan.background, 0.056, 1, 4);
  await shot(app, "crt-1");

  // A stored glow of 0 while on is repaired at start, so it is switched on here, live.
  await restartWith(app, { crt: false, glow: false, glowIntensity: 0 });
  await palette(app, "text glow");
  await waitUntil(() => app.exec(() => JSON.parse(localStorage.getItem("torvo.settings")).glow), (on) => on === true, "the glow was not switched on");
  const none = await overlays(app);
  assert.deepEqual([none.glow.display, none.glow.filter, none.textGlow.layer, none.textGlow.drawn], ["none", "", "", "none"]);
  await restartWith(app, { glow: true, glowIntensity: 100 });
  const full = await overlays(app);
  assert.equal(
    full.textGlow.shadow.trim(),
    "0 0 3.00px color-mix(in srgb, currentColor 100%, transparent), 0 0 10.00px color-mix(in srgb, currentColor 75%, transparent)",
  );
  assert.match(full.textGlow.drawn, /10px/);
  await shot(app, "glow-100");

  // The vignettes fade into a custom background.
  await restartWith(app, { glow: false, vignette: true, themeName: "Custom", customTheme: { background: "#203040", foreground: "#e4e4e7", cursor: "#fafafa" } });
  const custom = await overlays(app);
  assert.match(custom.top.background, /rgb\(32, 48, 64\)/);
  await shot(app, "vignette-custom");
});
