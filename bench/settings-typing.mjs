// Settings typing with many tabs: how long typed text takes to show in the panel's font field, the
// longest stall of the page while it does and while the panes take the font, and the stall of
// turning zen mode on. Prints figures; never fails on them. Run through bench/settings-typing.

import { startApp } from "../tests/e2e/lib/app.mjs";
import { sleep, waitFor } from "../tests/e2e/lib/wait.mjs";
import { xdotool } from "../tests/e2e/lib/x11.mjs";

const TABS = Number(process.env.TABS ?? 25);
const TEXT = "Hack Mono";
const KEY_DELAY_MS = 80;

/** Starts a frame-gap recorder in the page: the longest gap between animation frames since the mark. */
const startGaps = (app) =>
  app.exec(() => {
    const g = (window.__benchGaps = { max: 0, last: performance.now(), live: true });
    const tick = (t) => {
      g.max = Math.max(g.max, t - g.last);
      g.last = t;
      if (g.live) requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
const stopGaps = (app) => app.exec(() => ((window.__benchGaps.live = false), Math.round(window.__benchGaps.max)));

async function measure(binary) {
  const app = await startApp({ binary });
  try {
    await app.ready();
    const livePanes = () => app.exec(() => window.__torvoPanes.list(1).filter((p) => p.sessionId).length);
    await waitFor(livePanes, (n) => n === 1, "the first pane", 60000, 200);
    for (let n = 2; n <= TABS; n++) {
      xdotool("key", "ctrl+shift+t");
      await waitFor(() => app.exec(() => document.querySelectorAll(".torvo-tab").length), (c) => c === n, `tab ${n}`, 30000, 100);
    }
    await waitFor(livePanes, (n) => n === TABS, "every tab's shell", 120000, 500);
    await sleep(2000);

    // Font family: typed into the field with real keys.
    xdotool("key", "ctrl+comma");
    const field = await app.driver.findElement({ css: 'input[aria-label="Font family"]' });
    await sleep(600);
    await field.click();
    await app.exec(() => document.querySelector('input[aria-label="Font family"]').select());
    await startGaps(app);
    const t0 = Date.now();
    xdotool("type", "--delay", String(KEY_DELAY_MS), TEXT);
    await waitFor(() => app.exec(() => document.querySelector('input[aria-label="Font family"]').value), (v) => v === TEXT, "the typed text", 300000, 20);
    const shownMs = Date.now() - t0;
    await sleep(1500); // the panes take the font once typing pauses
    const typingStall = await stopGaps(app);

    // Zen mode on.
    xdotool("key", "Escape");
    await sleep(800);
    await startGaps(app);
    const z0 = Date.now();
    xdotool("key", "ctrl+shift+z");
    await waitFor(() => app.exec(() => document.querySelector(".torvo-titlebar") === null), (v) => v, "zen on", 60000, 20);
    const zenMs = Date.now() - z0;
    await sleep(1500);
    const zenStall = await stopGaps(app);
    return { shownMs, typingStall, zenMs, zenStall };
  } finally {
    await app.stop();
  }
}

const builds = [["Torvo", process.env.TORVO_BIN ?? "build/torvo"]];
if (process.env.TORVO_BEFORE_BIN) builds.push(["Torvo before", process.env.TORVO_BEFORE_BIN]);
const rounds = Number(process.argv[2] ?? 1);
const results = Object.fromEntries(builds.map(([name]) => [name, []]));
for (let r = 0; r < rounds; r++) {
  // Interleaved, the order turning every round, so both builds meet the same load.
  const order = r % 2 ? [...builds].reverse() : builds;
  for (const [name, bin] of order) {
    const m = await measure(bin);
    console.error(`# round ${r + 1} ${name}: ${JSON.stringify(m)}`);
    results[name].push(m);
  }
}
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const rows = [
  ["typed text shown, from first key (ms; typing itself takes " + KEY_DELAY_MS * (TEXT.length - 1) + ")", "shownMs"],
  ["longest page stall while typing and refitting (ms)", "typingStall"],
  ["zen on: frame gone after the chord (ms)", "zenMs"],
  ["longest page stall around zen on (ms)", "zenStall"],
];
console.log(`| measure, ${TABS} tabs, median of ${rounds} | ${builds.map(([n]) => n).join(" | ")} |`);
console.log(`|---|${builds.map(() => "---").join("|")}|`);
for (const [label, key] of rows) console.log(`| ${label} | ${builds.map(([n]) => median(results[n].map((m) => m[key]))).join(" | ")} |`);
