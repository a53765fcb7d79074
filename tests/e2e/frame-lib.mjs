// Helpers for the frame and panel tests: the window, element positions on screen, pointer gestures, tabs.

import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { until } from "selenium-webdriver";
import { findWindows, xdotool, xprop, windowGeometry } from "./lib/x11.mjs";
import { sleep, waitFor } from "./lib/wait.mjs";

/** The managed Torvo window's id, once the window manager has taken it. */
export async function mainWindow(app) {
  await app.ready();
  let ids = [];
  await waitFor(() => (ids = findWindows("Torvo")), (l) => l.length === 1, "one visible Torvo window");
  await waitFor(() => xprop(ids[0], "WM_STATE"), (s) => /Normal/.test(s), "the window manager took the window");
  return ids[0];
}

/** Screen coordinates of a point inside the first element matching `selector` (fractions of its box). */
export async function screenPoint(app, win, selector, fx = 0.5, fy = 0.5) {
  const rect = await waitFor(
    () => app.exec((sel) => {
      const el = document.querySelector(sel);
      if (!el) return null;
      const r = el.getBoundingClientRect();
      return { left: r.left, top: r.top, width: r.width, height: r.height };
    }, selector),
    (r) => r !== null && r.width > 0,
    `${selector} on screen`,
  );
  const g = windowGeometry(win);
  return { x: Math.round(g.x + rect.left + rect.width * fx), y: Math.round(g.y + rect.top + rect.height * fy) };
}

/** Presses the primary button at `from`, moves in small steps to `to` and releases. */
export async function drag(from, to, steps = 10) {
  xdotool("mousemove", String(from.x), String(from.y));
  await sleep(100);
  xdotool("mousedown", "1");
  await sleep(150);
  for (let i = 1; i <= steps; i++) {
    xdotool("mousemove", String(Math.round(from.x + ((to.x - from.x) * i) / steps)), String(Math.round(from.y + ((to.y - from.y) * i) / steps)));
    await sleep(30);
  }
  await sleep(100);
  xdotool("mouseup", "1");
}

/** Clicks at a screen point: `repeat` 2 is a double click; button 3 the context click. */
export async function clickAt(p, { button = 1, repeat = 1 } = {}) {
  xdotool("mousemove", String(p.x), String(p.y));
  await sleep(100);
  xdotool("click", "--repeat", String(repeat), "--delay", "80", String(button));
}

/** The tab bar as shown: id, label, active, own colour, new-output dot. */
export function tabs(app) {
  return app.exec(() =>
    [...document.querySelectorAll(".torvo-tab")].map((el) => ({
      id: el.getAttribute("data-tab-id"),
      label: el.querySelector(".torvo-tab-label")?.textContent ?? null,
      active: el.getAttribute("data-active") === "true",
      color: el.style.getPropertyValue("--accent") || null,
      dot: el.querySelector('.torvo-activity-dot[aria-label="New output"]') !== null,
    })),
  );
}

export const tabSelector = (id) => `.torvo-tab[data-tab-id="${id}"]`;

/** Waits for the element matching `css` and returns it. */
export function find(app, css, timeoutMs = 10000) {
  return app.driver.wait(until.elementLocated({ css }), timeoutMs, `${css} never appeared`);
}

/** Clicks an element in the page through WebDriver (for controls the pointer tests do not exercise). */
export async function clickElement(app, selector) {
  const el = await app.driver.findElement({ css: selector });
  await el.click();
}

/**
 * A stand-in default browser: a desktop entry for http, https and mailto whose program writes each
 * address it is given to a file. Pass `env` to startApp; `opened()` lists the addresses so far.
 */
export function fakeBrowser() {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), "torvo-e2e-browser-"));
  const data = path.join(root, "data"), config = path.join(root, "config"), log = path.join(root, "opened.txt");
  fs.mkdirSync(path.join(data, "applications"), { recursive: true });
  fs.mkdirSync(config, { recursive: true });
  const program = path.join(root, "browser.sh");
  fs.writeFileSync(program, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${log}'\n`, { mode: 0o755 });
  const schemes = ["http", "https", "mailto"].map((s) => `x-scheme-handler/${s}`);
  fs.writeFileSync(
    path.join(data, "applications", "torvo-test-browser.desktop"),
    `[Desktop Entry]\nType=Application\nName=Test browser\nExec=${program} %u\nMimeType=${schemes.join(";")};\n`,
  );
  fs.writeFileSync(path.join(config, "mimeapps.list"), `[Default Applications]\n${schemes.map((s) => `${s}=torvo-test-browser.desktop`).join("\n")}\n`);
  return {
    env: { XDG_DATA_HOME: data, XDG_CONFIG_HOME: config },
    opened: () => (fs.existsSync(log) ? fs.readFileSync(log, "utf8").split("\n").filter(Boolean) : []),
    remove: () => fs.rmSync(root, { recursive: true, force: true }),
  };
}
