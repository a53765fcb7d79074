// The find bar in a real pane: counting matches, moving between them, no match, closing and reopening.

import assert from "node:assert/strict";
import { Key } from "selenium-webdriver";

import { appTest } from "./lib/app.mjs";
import { ctrlShift, firstLivePane, hasLine, panes, run, type, waitUntil } from "./pane-lib.mjs";

const bar = (app) =>
  app.exec(() => {
    const field = document.querySelector(".torvo-pane input[placeholder='Find']");
    const box = field.parentElement;
    const counter = field.nextElementSibling;
    return {
      shown: getComputedStyle(box).display !== "none",
      value: field.value,
      focused: document.activeElement === field,
      selected: field.selectionStart === 0 && field.selectionEnd === field.value.length && field.value.length > 0,
      counter: counter.textContent,
      colour: counter.style.color,
      terminalFocused: document.activeElement?.classList.contains("xterm-helper-textarea") ?? false,
      highlights: document.querySelectorAll(".xterm-find-result-decoration, .xterm-find-active-result-decoration").length,
      // The text of the cells painted in the current match's colour (drawn above the selection).
      current: Array.from(document.querySelectorAll(".torvo-pane .xterm-rows span"))
        .filter((s) => getComputedStyle(s).backgroundColor === "rgb(45, 90, 72)")
        .map((s) => s.textContent)
        .join(""),
    };
  });

appTest("the find bar counts matches, steps through them, shows a red 0 and closes back to the terminal", async (app) => {
  await firstLivePane(app);
  // The command line itself must not match: the term is split by quotes there.
  await run(app, "for i in $(seq 1 17); do echo nee''dle $i; done");
  await waitUntil(() => panes(app), (l) => hasLine(l[0].lines, "needle 17"), "no output to search");

  await ctrlShift(app, "f");
  const opened = await waitUntil(() => bar(app), (b) => b.shown && b.focused, "the bar did not open with the focus");
  assert.equal(opened.counter, "", "opening with an empty field searches nothing");

  // Each letter searches again; the counter says which match of how many.
  await type(app, "n");
  await waitUntil(() => bar(app), (b) => /^\d+\/\d+$/.test(b.counter), "typing one letter did not search");
  await type(app, "eedle");
  // The search starts at the bottom: the latest match is the current one, in its own colour.
  const typed = await waitUntil(() => bar(app), (b) => b.value === "needle" && b.counter === "17/17" && b.highlights > 0 && b.current === "needle", "the term was not searched from the bottom and highlighted");
  assert.equal(typed.colour, "rgba(161, 161, 170, 0.75)");

  // Enter moves up to older matches, Shift+Enter back down.
  await type(app, Key.ENTER);
  await waitUntil(() => bar(app), (b) => b.counter === "16/17" && b.current === "needle", "Enter did not move up");
  await app.driver.actions().keyDown(Key.SHIFT).sendKeys(Key.ENTER).keyUp(Key.SHIFT).perform();
  await waitUntil(() => bar(app), (b) => b.counter === "17/17", "Shift+Enter did not come back down");

  // Shortcuts of the application do nothing while typing here.
  await ctrlShift(app, "t");
  assert.equal((await panes(app)).length, 1, "Ctrl+Shift+T opened a tab from the find field");

  await type(app, "zzz");
  const none = await waitUntil(() => bar(app), (b) => b.counter === "0", "no match did not show 0");
  assert.equal(none.colour, "rgba(248, 113, 113, 0.85)");
  for (let i = 0; i < "needlezzz".length; i++) await type(app, Key.BACK_SPACE);
  await waitUntil(() => bar(app), (b) => b.value === "" && b.counter === "" && b.highlights === 0, "an empty term kept the counter or highlights");

  await type(app, "needle");
  await waitUntil(() => bar(app), (b) => /^\d+\/17$/.test(b.counter), "the term was not searched");
  await type(app, Key.ESCAPE);
  const closed = await waitUntil(() => bar(app), (b) => !b.shown, "Escape did not close the bar");
  assert.ok(closed.terminalFocused, "the keyboard did not go back to the terminal");
  assert.equal(closed.highlights, 0, "closing left highlights");
  assert.equal(closed.counter, "");

  // Reopening shows the old term selected and searches it at once.
  await ctrlShift(app, "f");
  const again = await waitUntil(() => bar(app), (b) => b.shown && /^\d+\/17$/.test(b.counter), "reopening did not search the old term");
  assert.equal(again.value, "needle");
  assert.ok(again.selected, "the old term is not selected");
  // The toggle chord from the field closes it.
  await ctrlShift(app, "f");
  await waitUntil(() => bar(app), (b) => !b.shown && b.terminalFocused, "the chord did not close the bar");

  // More matches than the search add-on counts: the total says so instead of a wrong number.
  await run(app, "seq -f 'many%g' 1 1200");
  await waitUntil(() => panes(app), (l) => hasLine(l[0].lines, "many1200"), "no output to search");
  await ctrlShift(app, "f");
  for (let i = 0; i < "needle".length; i++) await type(app, Key.BACK_SPACE);
  await type(app, "many");
  await waitUntil(() => bar(app), (b) => b.counter === "1000+", "past the add-on's limit the counter did not show 1000+");
});
