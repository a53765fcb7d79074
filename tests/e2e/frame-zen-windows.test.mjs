// Zen mode belongs to one window: entering it in one leaves the others' chrome alone, and a window
// opened later starts with its chrome.

import assert from "node:assert/strict";
import { Key } from "selenium-webdriver";

import { appTest } from "./lib/app.mjs";
import { findWindows } from "./lib/x11.mjs";
import { sleep, waitFor } from "./lib/wait.mjs";

const hasTitleBar = (app) => app.exec(() => document.querySelector(".torvo-titlebar") !== null);

async function toggleZen(app) {
  await app.driver.actions().keyDown(Key.CONTROL).keyDown(Key.SHIFT).sendKeys("z").keyUp(Key.SHIFT).keyUp(Key.CONTROL).perform();
}

/** The pages' WebDriver handles once there are `count`. */
async function handles(app, count) {
  return waitFor(() => app.driver.getAllWindowHandles(), (h) => h.length === count, `${count} pages`, 30000);
}

appTest("zen mode in one window leaves the other windows' chrome, and a new window starts without zen", async (app) => {
  await app.ready();
  await waitFor(() => findWindows("Torvo").length, (n) => n === 1, "the first window", 10000);
  const first = await app.driver.getWindowHandle();
  assert.deepEqual(await app.invoke("new_window"), { ok: true, value: null });
  const second = (await handles(app, 2)).find((h) => h !== first);
  await waitFor(() => findWindows("Torvo").length, (n) => n === 2, "two windows", 30000);

  await app.driver.switchTo().window(first);
  await app.ready();
  await toggleZen(app);
  await waitFor(() => hasTitleBar(app), (v) => v === false, "zen mode on in the first window");

  await app.driver.switchTo().window(second);
  await app.ready();
  await sleep(500);
  assert.equal(await hasTitleBar(app), true, "the second window lost its chrome");

  assert.deepEqual(await app.invoke("new_window"), { ok: true, value: null });
  const third = (await handles(app, 3)).find((h) => h !== first && h !== second);
  await app.driver.switchTo().window(third);
  await app.ready();
  await waitFor(() => hasTitleBar(app), (v) => v === true, "the new window shows its title bar");

  await app.driver.switchTo().window(first);
  assert.equal(await hasTitleBar(app), false, "the first window left zen on its own");
});
