// Every pane's rows fill its box once the fonts have loaded, alone and after a split.

import { appTest } from "./lib/app.mjs";
import { waitFor } from "./lib/wait.mjs";
import { ctrlShift, firstLivePane, panes, waitUntil } from "./pane-lib.mjs";

/** For each pane: the box's height, the rows' height and one row's height, in pixels. */
const fills = (app) =>
  app.exec(() =>
    [...document.querySelectorAll("[data-leaf-slot]")].map((slot) => {
      const box = slot.getBoundingClientRect().height;
      const screen = slot.querySelector(".xterm-screen")?.getBoundingClientRect().height ?? 0;
      const rows = slot.querySelectorAll(".xterm-rows > div").length;
      return { box, screen, row: rows ? screen / rows : 0 };
    }),
  );

// What a box may hold beyond its rows: less than one row, plus the pane's padding.
const PADDING_PX = 12;
const filled = (list) => list.length > 0 && list.every((p) => p.row > 0 && p.box - p.screen < p.row + PADDING_PX);

appTest("each pane's rows fill its box after the fonts load and after a split", async (app) => {
  await firstLivePane(app);
  await app.exec(() => document.fonts.ready.then(() => true));
  await waitFor(() => fills(app), filled, "the pane's rows do not fill its box", 5000);

  await ctrlShift(app, "d");
  await waitUntil(() => panes(app), (l) => l.length === 2 && l.every((p) => p.sessionId !== null), "no second pane");
  await waitFor(() => fills(app), filled, "after the split, a pane's rows do not fill its box", 5000);
});
