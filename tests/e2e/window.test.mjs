// The main window as the desktop sees it: title, size, class, and what it shows on screen.

import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";

import { appTest, screenshotDir } from "./lib/app.mjs";
import { capturePixels, capturePng, findWindows, windowGeometry, xprop } from "./lib/x11.mjs";

async function mainWindow(app) {
  await app.ready();
  let ids = [];
  await app.driver.wait(async () => (ids = findWindows("Torvo")).length > 0, 10000, "no visible window titled Torvo");
  assert.equal(ids.length, 1, "exactly one visible Torvo window");
  return ids[0];
}

appTest("the window is titled Torvo, classed torvo, and holds a 1100x720 page", async (app) => {
  const id = await mainWindow(app);
  assert.equal(await app.driver.getTitle(), "Torvo");
  assert.deepEqual(await app.exec(() => [window.innerWidth, window.innerHeight]), [1100, 720]);
  const { width, height } = windowGeometry(id);
  assert.deepEqual([width, height], [1100, 720], "no frame: the window is exactly the page");
  // The desktop entry's StartupWMClass matches on this.
  assert.match(xprop(id, "WM_CLASS"), /"torvo"/);
});

appTest("the window shows the UI document drawn from the embedded assets", async (app) => {
  const id = await mainWindow(app);
  // Let the first frames land after load.
  await app.execAsync(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  fs.mkdirSync(screenshotDir, { recursive: true });
  const shot = path.join(screenshotDir, "window.png");
  capturePng(id, shot);
  console.log(`# window screenshot: ${shot}`);

  const pixels = capturePixels(id);
  assert.deepEqual([pixels.width, pixels.height], [1100, 720]);
  // Sample a grid: the document's own background #09090b must dominate (not black, white
  // or garbage, which is what an empty or failed web view shows), and something must be
  // drawn on it.
  let background = 0, other = 0;
  const colours = new Set();
  for (let y = 5; y < pixels.height; y += 10) {
    for (let x = 5; x < pixels.width; x += 10) {
      const [r, g, b] = pixels.at(x, y);
      colours.add(`${r},${g},${b}`);
      if (Math.abs(r - 9) <= 2 && Math.abs(g - 9) <= 2 && Math.abs(b - 11) <= 2) background++;
      else other++;
    }
  }
  const total = background + other;
  assert.ok(background > total * 0.3, `background #09090b covers only ${background} of ${total} samples`);
  assert.ok(colours.size >= 3, `only ${colours.size} colours on screen: nothing is drawn`);
});

appTest("every carried font decodes in the web view and the chrome fonts are declared", async (app) => {
  await app.ready();
  const results = await app.execAsync(async () => {
    const files = [
      "JetBrainsMono-Regular", "JetBrainsMono-Bold", "JetBrainsMono-Italic", "JetBrainsMono-BoldItalic",
      "CascadiaMono", "CascadiaMonoItalic", "Inter-300-latin", "Inter-300-latin-ext",
      "Montserrat-100-latin", "Montserrat-100-latin-ext",
    ];
    const out = {};
    for (const f of files) {
      try {
        await new FontFace(`probe-${f}`, `url(/fonts/${f}.woff2)`).load();
        out[f] = "loaded";
      } catch (e) {
        out[f] = String(e);
      }
    }
    // The chrome faces come from /fonts/ui-fonts.css, linked by the document. Each declared face is
    // loaded directly and judged by its promise: WebKit may leave `status` at "unloaded" for a
    // while on a face whose file another weight shares.
    const chrome = [...document.fonts].filter((f) => ["Inter", "Montserrat"].includes(f.family.replace(/"/g, "")));
    const settled = await Promise.allSettled(chrome.map((f) => f.load()));
    out.faces = chrome
      .map((f, i) => `${f.family.replace(/"/g, "")} ${f.weight} ${settled[i].status === "fulfilled" ? "loaded" : settled[i].reason}`)
      .sort();
    return out;
  });
  const { faces, ...files } = results;
  for (const [file, status] of Object.entries(files)) assert.equal(status, "loaded", file);
  // Latin and extended Latin for Inter 300, Inter 400 and Montserrat 100: six faces, all decoded.
  assert.deepEqual(faces, [
    "Inter 300 loaded", "Inter 300 loaded", "Inter 400 loaded", "Inter 400 loaded",
    "Montserrat 100 loaded", "Montserrat 100 loaded",
  ]);
});
