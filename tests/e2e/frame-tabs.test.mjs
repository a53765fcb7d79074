// The tab bar with the real pointer: new tabs, click versus drag, live reorder, rename, the tab menu
// and the palette's colours, and the confirmation before closing a tab whose panes still run programs.

import assert from "node:assert/strict";
import { Key } from "selenium-webdriver";

import { appTest } from "./lib/app.mjs";
import { sleep, waitFor } from "./lib/wait.mjs";
import { windowGeometry, xdotool } from "./lib/x11.mjs";
import { clickAt, drag, find, mainWindow, screenPoint, tabSelector, tabs } from "./frame-lib.mjs";
import { ctrlShift, firstLivePane, panes, run, waitUntil } from "./pane-lib.mjs";

const plus = ".torvo-newtab";

async function threeTabs(app, win) {
  await clickAt(await screenPoint(app, win, plus));
  await waitFor(() => tabs(app), (l) => l.length === 2 && l[1].active, "a second tab, active");
  await clickAt(await screenPoint(app, win, plus));
  return waitFor(() => tabs(app), (l) => l.length === 3 && l[2].active, "a third tab, active");
}

appTest("+ opens a tab; a 3 px drag selects; a drag past the next tab's centre reorders without selecting", async (app) => {
  const win = await mainWindow(app);
  const [a, b, c] = await threeTabs(app, win);

  // 3 pixels is still a click: the first tab becomes active, nothing moves.
  const onA = await screenPoint(app, win, tabSelector(a.id), 0.3);
  await drag(onA, { x: onA.x + 3, y: onA.y }, 3);
  await waitFor(() => tabs(app), (l) => l.map((t) => t.id).join() === [a.id, b.id, c.id].join() && l[0].active,
    "the 3 px drag selected the first tab");

  // Select the third, then drag the first past the centre of the second: it moves and stays unselected.
  await clickAt(await screenPoint(app, win, tabSelector(c.id)));
  await waitFor(() => tabs(app), (l) => l[2].active, "third tab active");
  const centreB = await screenPoint(app, win, tabSelector(b.id), 0.5);
  const startA = await screenPoint(app, win, tabSelector(a.id), 0.5);
  await drag(startA, { x: centreB.x + 12, y: startA.y }, 12);
  const after = await waitFor(() => tabs(app), (l) => l.map((t) => t.id).join() === [b.id, a.id, c.id].join(),
    "the first tab moved to position 1");
  assert.equal(after.find((t) => t.active)?.id, c.id, "the drag selected the dragged tab");
  // The keyboard went back to the terminal: typing right after the drag reaches the shell whole.
  xdotool("type", "--delay", "20", "echo drag-$((6*7))\n");
  await waitUntil(() => panes(app, 5), (l) => l.some((p) => p.lines.some((x) => x.trim() === "drag-42")), "typing after the drag never ran");

  // The dragged tab's next real click selects it again (the swallowed click was only the drag's own).
  await clickAt(await screenPoint(app, win, tabSelector(a.id)));
  await waitFor(() => tabs(app), (l) => l.find((t) => t.active)?.id === a.id, "a later click selects");
});

appTest("renaming, the tab menu's colours and the palette's colour commands", async (app) => {
  const win = await mainWindow(app);
  await firstLivePane(app);
  const [first] = await tabs(app);

  // Double click, Enter without editing: the automatic label becomes the tab's own name.
  await clickAt(await screenPoint(app, win, tabSelector(first.id)), { repeat: 2 });
  const input = await find(app, 'input[aria-label="Tab name"]');
  const autoLabel = await input.getAttribute("value");
  assert.ok(autoLabel);
  assert.equal(await app.exec(() => document.activeElement?.getAttribute("aria-label")), "Tab name");
  await input.sendKeys(Key.ENTER);
  await waitFor(() => tabs(app), (l) => l[0].label === autoLabel, "the label kept after Enter");
  // The keyboard is back in the terminal, and the name no longer follows the shell's title.
  await run(app, "cd /tmp && printf '\\033]2;elsewhere\\007'");
  await waitUntil(() => panes(app, 5), (l) => l[0].lines.some((x) => x.includes("/tmp")), "the shell moved to /tmp");
  assert.equal((await tabs(app))[0].label, autoLabel, "the fixed name followed the pane");

  // The palette's rename command puts the label into the field; Escape cancels.
  await ctrlShift(app, "p");
  await app.driver.actions().sendKeys("Rename tab").perform();
  await app.driver.actions().sendKeys(Key.ENTER).perform();
  const again = await find(app, 'input[aria-label="Tab name"]');
  await again.sendKeys(Key.chord(Key.CONTROL, "a"), "build", Key.ESCAPE);
  await waitFor(() => tabs(app), (l) => l[0].label === autoLabel && !l[0].color, "Escape kept the name");

  // Tab menu: Violet.
  await clickAt(await screenPoint(app, win, tabSelector(first.id)), { button: 3 });
  await app.driver.wait(() => app.exec(() => document.querySelector(".torvo-tab-menu") !== null), 10000, "the tab menu opened");
  await clickAt(await screenPoint(app, win, '.torvo-tab-menu [aria-label="Violet"]'));
  await waitFor(() => tabs(app), (l) => l[0].color === "#a78bfa", "violet tab");
  assert.equal(await app.exec(() => document.querySelector(".torvo-tab-menu")), null, "the menu closed");

  // The palette agrees: its Go to row carries the colour, and its colour command changes the same tab.
  await ctrlShift(app, "p");
  await app.driver.actions().sendKeys("Go to").perform();
  const swatch = await waitFor(
    () => app.exec(() => document.querySelector(".torvo-palette .torvo-palette-swatch")?.style.background ?? null),
    (v) => v !== null, "the Go to row's swatch");
  assert.match(swatch, /167, 139, 250|#a78bfa/);
  await app.driver.actions().sendKeys(Key.ESCAPE).perform();
  await ctrlShift(app, "p");
  await app.driver.actions().sendKeys("Tab colour: Orange").perform();
  await app.driver.actions().sendKeys(Key.ENTER).perform();
  await waitFor(() => tabs(app), (l) => l[0].color === "#fb923c", "orange from the palette");

  // The menu now rings Orange, and offers the default colour and the automatic name.
  await clickAt(await screenPoint(app, win, tabSelector(first.id)), { button: 3 });
  await app.driver.wait(() => app.exec(() => document.querySelector(".torvo-tab-menu") !== null), 10000);
  const menu = await app.exec(() => ({
    ringed: [...document.querySelectorAll('.torvo-tab-menu [data-current="true"]')].map((b) => b.getAttribute("aria-label")),
    items: [...document.querySelectorAll(".torvo-tab-menu .torvo-popup-item")].map((b) => [b.textContent, b.disabled]),
  }));
  assert.deepEqual(menu.ringed, ["Orange"]);
  assert.deepEqual(menu.items, [["Default colour", false], ["Rename tab", false], ["Use automatic name", false], ["Close tab", false]]);
  await app.driver.actions().sendKeys(Key.ESCAPE).perform();
  await waitFor(() => app.exec(() => document.querySelector(".torvo-tab-menu") === null), (v) => v, "Escape closed the menu");
});

appTest("a tab running sleep in two panes asks once before closing; an idle tab closes at once", async (app) => {
  const win = await mainWindow(app);
  await firstLivePane(app);
  await run(app, "sleep 100");
  await ctrlShift(app, "d");
  await waitUntil(() => panes(app, 20), (l) => l.length === 2 && l.every((p) => p.sessionId && p.lines.some((x) => x.trim())),
    "the second pane's prompt");
  await run(app, "sleep 100");
  const [busy] = await tabs(app);
  // A second, idle tab.
  await clickAt(await screenPoint(app, win, ".torvo-newtab"));
  const [, idle] = await waitFor(() => tabs(app), (l) => l.length === 2, "a second tab");
  await waitUntil(() => panes(app, 5), (l) => l.length === 3 && l.every((p) => p.sessionId), "three live sessions");

  // The busy tab's close button, shown on hover.
  const closeBusy = `${tabSelector(busy.id)} .torvo-tab-close`;
  const dialog = async () => app.exec(() => {
    const d = document.querySelector(".torvo-dialog");
    return d ? { title: d.querySelector(".torvo-dialog-title").textContent, text: d.querySelector(".torvo-dialog-text").textContent,
      focused: document.activeElement?.textContent } : null;
  });
  await clickAt(await screenPoint(app, win, closeBusy));
  await waitFor(dialog, (d) => d !== null, "the close dialog");
  const shown = await dialog();
  // The tab's name may still have changed after the commands ran (the shell's title arriving
  // after its directory): the dialog names the tab as it is now.
  const busyNow = (await tabs(app)).find((t) => t.id === busy.id);
  assert.deepEqual(shown, { title: `Close \u201c${busyNow.label}\u201d?`, text: "sleep is still running and will be terminated.", focused: "Close tab" });

  await clickAt(await screenPoint(app, win, ".torvo-dialog-cancel"));
  await waitFor(dialog, (d) => d === null, "Cancel closed the dialog");
  assert.equal((await tabs(app)).length, 2, "Cancel kept the tab");

  await clickAt(await screenPoint(app, win, closeBusy));
  await waitFor(dialog, (d) => d !== null, "the dialog again");
  await clickAt(await screenPoint(app, win, ".torvo-dialog-confirm"));
  await waitFor(() => tabs(app), (l) => l.length === 1 && l[0].id === idle.id, "Close tab closed the busy tab");
  await waitUntil(() => panes(app, 5), (l) => l.length === 1, "its panes ended");

  // The idle tab closes without asking (a fresh tab takes its place).
  await clickAt(await screenPoint(app, win, `${tabSelector(idle.id)} .torvo-tab-close`));
  await waitFor(() => tabs(app), (l) => l.length === 1 && l[0].id !== idle.id, "the idle tab closed at once");
  assert.equal(await dialog(), null);
});

appTest("a tab dragged right passes every centre to the end, dragging back undoes it, a release anywhere ends the drag", async (app) => {
  const win = await mainWindow(app);
  await firstLivePane(app);
  for (let n = 2; n <= 5; n++) {
    await clickAt(await screenPoint(app, win, plus));
    await waitFor(() => tabs(app), (l) => l.length === n, `tab ${n}`);
  }
  const ids = (await tabs(app)).map((t) => t.id);
  const order = async () => (await tabs(app)).map((t) => t.id).join();
  const dragging = () => app.exec(() => document.querySelectorAll(".torvo-tab[data-dragging]").length);

  // Press on the first tab, pass the last tab's centre, come back to the first place, go right again
  // and let go over the spacer, outside the tab row.
  const from = await screenPoint(app, win, tabSelector(ids[0]), 0.5);
  const last = await screenPoint(app, win, tabSelector(ids[4]), 0.8);
  const firstSlot = await screenPoint(app, win, tabSelector(ids[0]), 0.2);
  xdotool("mousemove", String(from.x), String(from.y));
  await sleep(100);
  xdotool("mousedown", "1");
  await sleep(300);
  const glide = async (a, b) => {
    for (let i = 1; i <= 24; i++) {
      xdotool("mousemove", String(Math.round(a.x + ((b.x - a.x) * i) / 24)), String(a.y));
      await sleep(40);
    }
  };
  await glide(from, last);
  await waitFor(order, (o) => o === [...ids.slice(1), ids[0]].join(), "the first tab became the last");
  await glide(last, firstSlot);
  await waitFor(order, (o) => o === ids.join(), "dragging back restored the order");
  const spacer = await screenPoint(app, win, ".torvo-titlebar-spacer");
  await glide(firstSlot, last);
  await waitFor(order, (o) => o === [...ids.slice(1), ids[0]].join(), "last again");
  // Down across the terminal's rows: the press must not grow a native selection over them.
  for (let i = 1; i <= 10; i++) {
    xdotool("mousemove", String(last.x), String(last.y + i * 25));
    await sleep(40);
  }
  await sleep(150);
  assert.equal(await app.exec(() => document.getSelection()?.toString() ?? ""), "", "the tab drag selected text in the page");
  xdotool("mousemove", String(spacer.x), String(spacer.y));
  await sleep(150);
  xdotool("mouseup", "1");
  await waitFor(dragging, (n) => n === 0, "no tab still marked as dragged after a release over the spacer");
  assert.equal(await order(), [...ids.slice(1), ids[0]].join());
  assert.equal((await tabs(app)).filter((t) => t.active).length, 1, "exactly one tab looks active");
});

appTest("with 24 tabs the active tab and + stay in view; Ctrl+1, Ctrl+9 and the wheel move the row", async (app) => {
  const win = await mainWindow(app);
  await firstLivePane(app);
  for (let n = 2; n <= 24; n++) {
    xdotool("key", "ctrl+shift+t");
    await waitFor(() => tabs(app), (l) => l.length === n && l[n - 1].active, `tab ${n}, active`);
  }
  // Where a tab lies against the visible part of the row.
  const view = (sel) => app.exec((s) => {
    const row = document.querySelector(".torvo-tabbar").getBoundingClientRect();
    const r = document.querySelector(s).getBoundingClientRect();
    return { inside: r.left >= row.left - 1 && r.right <= row.right + 1 && r.width > 0,
      before: document.querySelector(".torvo-tabbar").getAttribute("data-more-before"),
      after: document.querySelector(".torvo-tabbar").getAttribute("data-more-after") };
  }, sel);
  const activeTab = '.torvo-tab[data-active="true"]';
  let v = await waitFor(() => view(activeTab), (x) => x.inside, "the 24th tab in view");
  assert.deepEqual([v.before, v.after], ["true", null], "a fade shows tabs lie to the left only");
  const plusBox = await app.exec(() => { const r = document.querySelector(".torvo-newtab").getBoundingClientRect(); return r.right <= window.innerWidth && r.width > 0; });
  assert.ok(plusBox, "+ is in the window");

  xdotool("key", "ctrl+1");
  v = await waitFor(() => view(activeTab), (x) => x.inside && x.before === null, "the first tab in view");
  assert.equal((await tabs(app))[0].active, true);
  xdotool("key", "ctrl+9");
  await waitFor(() => view(activeTab), (x) => x.inside && x.after === null, "Ctrl+9 shows the last tab");
  assert.equal((await tabs(app))[23].active, true);

  // The vertical wheel over the row scrolls it back towards the start.
  const scrollLeft = () => app.exec(() => document.querySelector(".torvo-tabbar").scrollLeft);
  const before = await scrollLeft();
  const over = await screenPoint(app, win, activeTab);
  xdotool("mousemove", String(over.x), String(over.y));
  await sleep(100);
  xdotool("click", "--repeat", "3", "--delay", "60", "4");
  await waitFor(scrollLeft, (x) => x < before, "the wheel scrolled the row");
});

appTest("resizing the window marks no idle tab with New output, and a hidden tab fits its pane when shown", async (app) => {
  const win = await mainWindow(app);
  await firstLivePane(app);
  for (let n = 2; n <= 3; n++) {
    await clickAt(await screenPoint(app, win, plus));
    await waitFor(() => tabs(app), (l) => l.length === n, `tab ${n}`);
  }
  await waitUntil(() => panes(app, 5), (l) => l.length === 3 && l.every((p) => p.sessionId && p.lines.some((x) => x.trim())), "three prompts");
  await sleep(500);
  const g = windowGeometry(win);
  xdotool("windowsize", win, String(g.width - 160), String(g.height - 100));
  await waitFor(() => windowGeometry(win), (n) => n.width === g.width - 160, "the window got narrower");
  await sleep(1500);
  assert.deepEqual((await tabs(app)).map((t) => t.dot), [false, false, false], "a resize is not news");

  // The first tab, hidden during the resize, fits its pane to the new width when shown.
  const [first, , third] = await tabs(app);
  const colsOf = async (tabId) => (await panes(app, 1)).find((p) => p.tabId === tabId).cols;
  const before = await colsOf(first.id);
  const fitted = await waitUntil(() => colsOf(third.id), (c) => c < before, "the shown tab fitted the narrower window");
  await clickAt(await screenPoint(app, win, tabSelector(first.id)));
  await waitUntil(() => colsOf(first.id), (c) => c === fitted, "the first tab's pane fits once shown");
});
