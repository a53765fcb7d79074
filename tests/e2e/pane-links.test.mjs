// Links in a pane open on Ctrl+click only, through the system's opener: never on a plain click,
// a double click that selects the address or a drag inside it. Links a program prints (OSC 8)
// follow the same rule; one whose text hides its target asks first, and javascript: never runs.

import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { after } from "node:test";
import { Key } from "selenium-webdriver";

import { appTest } from "./lib/app.mjs";
import { sleep } from "./lib/wait.mjs";
import { xdotool } from "./lib/x11.mjs";
import { fakeBrowser } from "./frame-lib.mjs";
import { cellPoint, dragBetween, firstLivePane, panes, rowOf, run, waitUntil } from "./pane-lib.mjs";

const browser = fakeBrowser();
after(() => browser.remove());

const osc8 = (target, text) => `\x1b]8;;${target}\x1b\\${text}\x1b]8;;\x1b\\`;
const question = (app) => app.exec(() => {
  const d = document.querySelector(".torvo-link-confirm");
  return d ? { title: d.querySelector(".torvo-dialog-title").textContent, target: d.querySelector(".torvo-dialog-preview").textContent } : null;
});

appTest("links open on Ctrl+click only; OSC 8 links open through the host, ask when their text hides the target, and javascript: never runs", async (app) => {
  const pane = await firstLivePane(app);
  const file = path.join(app.dirs.root, "links.txt");
  fs.writeFileSync(
    file,
    [
      "plain https://example.com/x_(y). end",
      `osc ${osc8("https://example.com/osc", "example.com/osc")} end`,
      `js ${osc8("javascript:window.__ran=1", "run-me")} end`,
      `bad ${osc8("https://evil.example/steal", "https://bank.example/")} end`,
      "",
    ].join("\n"),
  );
  await run(app, `clear; cat ${file}`);
  const shown = await waitUntil(() => panes(app), (l) => rowOf(l[0], "bad ") >= 0, "the links were never printed");
  const at = async (marker, word) => {
    const p = shown[0];
    const line = p.lines.find((l) => l.includes(marker));
    return cellPoint(app, pane.leafId, rowOf(p, marker), line.indexOf(word) + 2);
  };
  const ctrlClick = async (point) => {
    xdotool("mousemove", String(point.x), String(point.y));
    await sleep(150);
    xdotool("keydown", "ctrl");
    await sleep(100);
    xdotool("click", "1");
    await sleep(100);
    xdotool("keyup", "ctrl");
  };

  // A click, a double click and a drag inside the address open nothing.
  const url = await at("plain ", "https://");
  xdotool("mousemove", String(url.x), String(url.y));
  await sleep(150);
  xdotool("click", "1");
  await sleep(400);
  xdotool("click", "--repeat", "2", "--delay", "80", "1");
  await sleep(400);
  await dragBetween(url, { x: url.x + 60, y: url.y });
  await sleep(1000);
  assert.deepEqual(browser.opened(), [], "a click without Ctrl opened the link");

  // Ctrl+click opens it, with its balanced parentheses and without the sentence's full stop.
  await xdotool("click", "1"); // drops the drag's selection
  await ctrlClick(url);
  await waitUntil(() => browser.opened(), (l) => l.length === 1, "Ctrl+click did not open the address");
  assert.deepEqual(browser.opened(), ["https://example.com/x_(y)"]);

  // An OSC 8 link whose text shows its host opens through the host, with no question.
  await ctrlClick(await at("osc ", "example.com/osc"));
  await waitUntil(() => browser.opened(), (l) => l.length === 2, "Ctrl+click on an OSC 8 link did not open it");
  assert.equal(browser.opened()[1], "https://example.com/osc");

  // javascript: is never run nor opened, and no dialog of any kind comes up.
  await ctrlClick(await at("js ", "run-me"));
  await sleep(1000);
  assert.equal(await app.exec(() => window.__ran ?? null), null);
  assert.equal(await question(app), null);
  assert.equal(browser.opened().length, 2);

  // A link whose text names another host asks; Escape keeps it closed, Open opens it.
  const bad = await at("bad ", "https://bank");
  await ctrlClick(bad);
  const asked = await waitUntil(() => question(app), (q) => q !== null, "no question before a link whose text hides its target");
  assert.deepEqual(asked, { title: "Open this link?", target: "https://evil.example/steal" });
  await app.driver.actions().sendKeys(Key.ESCAPE).perform();
  await waitUntil(() => question(app), (q) => q === null, "Escape did not close the question");
  await sleep(500);
  assert.equal(browser.opened().length, 2);
  await ctrlClick(bad);
  await waitUntil(() => question(app), (q) => q !== null, "no question the second time");
  await app.driver.actions().sendKeys(Key.TAB, Key.ENTER).perform();
  await waitUntil(() => browser.opened(), (l) => l.length === 3, "Open did not open the link");
  assert.equal(browser.opened()[2], "https://evil.example/steal");
}, { env: browser.env });
