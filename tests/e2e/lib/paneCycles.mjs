// Opening and closing panes through the keyboard, and reading what the page holds for them.

import { ctrlShift, panes, waitUntil } from "../pane-lib.mjs";

/** What the page holds that closed panes must give back (host subscriptions, intervals, DOM, probes). */
export const held = (app) => app.exec(() => ({ ...window.__torvoTest.held(), ...window.__torvoPanes.census() }));

/** Live panes with a running session. */
const liveCount = async (app) => (await panes(app, 1)).filter((p) => p.sessionId !== null).length;

/**
 * `count` times: opens a pane with `openKey` (Ctrl+Shift+T a tab, Ctrl+Shift+D a split), waits for
 * its shell, then closes it with Ctrl+Shift+W and waits until only the panes of the start are left.
 */
export async function cyclePanes(app, openKey, count) {
  const start = (await panes(app, 1)).length;
  for (let i = 0; i < count; i++) {
    await ctrlShift(app, openKey);
    await waitUntil(() => liveCount(app), (n) => n === start + 1, `pane ${i + 1} (${openKey}) did not start`, 30000);
    await ctrlShift(app, "w");
    await waitUntil(async () => (await panes(app, 1)).length, (n) => n === start, `pane ${i + 1} (${openKey}) did not close`, 30000);
  }
}

/**
 * Gives the engine reason to collect: allocation pressure, then idle time. The page has no
 * explicit collection; a full collection follows enough allocation.
 */
export async function pressGarbage(app, rounds = 5) {
  for (let i = 0; i < rounds; i++) {
    await app.exec(() => {
      let keep = 0;
      for (let j = 0; j < 40; j++) keep += new Array(250000).fill(j).length;
      return keep;
    });
    await new Promise((r) => setTimeout(r, 500));
  }
}
