// Titles from programs: a 1 MiB title is cut before the widget holds it and the pane answers at
// once; hidden characters never reach the tab's label. (The shell's prompt sets its own title
// again, so each title is looked at while the program that set it still runs.)

import assert from "node:assert/strict";
import { Key } from "selenium-webdriver";

import { appTest } from "./lib/app.mjs";
import { firstLivePane, hasLine, panes, run, tabLabels, waitUntil } from "./pane-lib.mjs";

appTest("a 1 MiB title is capped and the pane still echoes; an override character is stripped", async (app) => {
  await firstLivePane(app);
  await run(app, "printf '\\033]0;'; head -c 1048576 /dev/zero | tr '\\0' t; printf '\\007'; cat");
  const labels = await waitUntil(() => tabLabels(app), (l) => l[0].startsWith("tttt"), "the tab shows the title", 30000);
  assert.ok(labels[0].length <= 4096, `the title is capped: ${labels[0].length} characters`);
  await run(app, "typed-$((40+2))");
  await waitUntil(() => panes(app), (l) => hasLine(l[0].lines, "typed-$((40+2))"), "typing reaches the program promptly", 5000);
  await app.driver.actions().keyDown(Key.CONTROL).sendKeys("c").keyUp(Key.CONTROL).perform();

  await run(app, "printf '\\033]0;\\342\\200\\256reversed\\007'; sleep 30");
  await waitUntil(() => tabLabels(app), (l) => l[0] === "reversed", "the override is stripped from the label");
});
