// output-rate: how fast `cat` of a large mixed text file reaches a pane's buffer in the real
// application, beside the rate of the same terminal widget parsing the same text in the same
// web view with no host in between. Run through bench/output-rate (it provides the display).
// Usage: node bench/output-rate.mjs [MiB] [rounds]   (last line printed: "ratio R")

import fs from "node:fs";
import os from "node:os";
import path from "node:path";

import { startApp } from "../tests/e2e/lib/app.mjs";
import { firstLivePane } from "../tests/e2e/pane-lib.mjs";
import { terminalChunks, writeMixedText } from "./mixed-text.mjs";

const mib = Number(process.argv[2] ?? 32);
const rounds = Number(process.argv[3] ?? 3);
if (!(mib > 0) || !Number.isInteger(rounds) || rounds < 1) {
  console.error("usage: output-rate [MiB > 0] [rounds >= 1]");
  process.exit(2);
}

// Chunks the widget run keeps queued in the widget at once: 4 MiB, the host's own high
// watermark, so the widget is never idle and never near its discard limit.
const WIDGET_WINDOW = 8;
// Gives up on a run that makes no progress (a lost line would otherwise hang the benchmark).
const RUN_LIMIT_MS = 300000;

const mbps = (bytes, ms) => bytes / (ms / 1000) / 1e6;
function median(xs) {
  const s = [...xs].sort((a, b) => a - b);
  const mid = s.length >> 1;
  return s.length % 2 ? s[mid] : (s[mid - 1] + s[mid]) / 2;
}

/**
 * In the page: clears the pane (screen and scrollback) and waits until the marker has gone, so
 * every round starts from the same buffer and cannot see the last round's marker.
 */
async function clearPaneInPage(leafId, sessionId, marker, limitMs) {
  const read = () => window.__torvoPanes.list(40).find((p) => p.leafId === leafId);
  await window.__torvoTest.invoke("pty_write", { id: sessionId, data: "printf '\\033[3J\\033[H\\033[2J'\r" });
  const start = performance.now();
  while (read()?.lines.some((l) => l.trimEnd() === marker) || read()?.baseY !== 0) {
    if (performance.now() - start > limitMs) return { error: "the pane never cleared" };
    await new Promise((r) => setTimeout(r, 20));
  }
  return {};
}

/**
 * In the page: types `command` into the pane's session and polls the pane's buffer until the
 * marker line shows. Also records the size and arrival time of each output event.
 */
async function appRunInPage(leafId, sessionId, command, marker, limitMs) {
  const sizes = [];
  let first = null;
  let last = null;
  const unlisten = await window.__torvoTest.listen("pty:data:" + sessionId, (e) => {
    last = performance.now();
    if (first === null) first = last;
    sizes.push(typeof e.payload === "string" ? e.payload.length : 0);
  });
  const read = (n) => window.__torvoPanes.list(n).find((p) => p.leafId === leafId);
  const start = performance.now();
  await window.__torvoTest.invoke("pty_write", { id: sessionId, data: command + "\r" });
  const end = await new Promise((resolve) => {
    const poll = () => {
      const now = performance.now();
      if (read(4)?.lines.some((l) => l.trimEnd() === marker)) resolve(now);
      else if (now - start > limitMs) resolve(null);
      else setTimeout(poll, 2);
    };
    poll();
  });
  unlisten();
  if (end === null) return { error: `the marker line never showed within ${limitMs} ms` };
  return {
    ms: end - start,
    firstEventMs: first - start,
    lastEventMs: last - start,
    events: sizes.length,
    chars: sizes.reduce((a, b) => a + b, 0),
    lines: read(40).lines,
  };
}

/** In the page: a widget twin of the pane parses the stored chunks; timed to the last write callback. */
async function widgetRunInPage(leafId, marker, windowSize) {
  const chunks = window.__outputRate;
  const twin = window.__torvoPanes.twin(leafId);
  if (!twin) return { error: "the page offers no widget twin for the pane" };
  try {
    // Let the new widget lay itself out and draw once before the clock starts.
    await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 50)));
    const start = performance.now();
    await new Promise((resolve) => {
      let next = 0;
      let parsed = 0;
      const feed = () => {
        while (next < chunks.length && next - parsed < windowSize) {
          twin.term.write(chunks[next++], () => {
            if (++parsed === chunks.length) resolve();
            else feed();
          });
        }
      };
      feed();
    });
    const ms = performance.now() - start;
    const buf = twin.term.buffer.active;
    const end = Math.min(buf.length, buf.baseY + buf.cursorY + 1);
    const lines = [];
    for (let i = Math.max(0, end - 40); i < end; i++) lines.push(buf.getLine(i)?.translateToString(true) ?? "");
    if (!lines.some((l) => l.trimEnd() === marker)) return { error: "the marker line is not in the widget's buffer" };
    return { ms, lines };
  } finally {
    twin.dispose();
  }
}

/** The `count` lines just above the marker: what both buffers must agree on. */
function beforeMarker(lines, marker, count = 20) {
  const at = lines.findIndex((l) => l.trimEnd() === marker);
  return at < 0 ? null : lines.slice(Math.max(0, at - count), at);
}

async function main() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "torvo-output-rate-"));
  const file = path.join(dir, "mixed.txt");
  const marker = `output-rate end ${process.pid}`;
  const bytes = writeMixedText(file, Math.round(mib * 1024 * 1024), marker);
  const chunks = terminalChunks(file);

  const app = await startApp();
  try {
    await app.driver.manage().setTimeouts({ script: RUN_LIMIT_MS + 30000 });
    const pane = await firstLivePane(app);
    // The text travels into the page once, untimed, one host-sized chunk per call.
    await app.exec(() => { window.__outputRate = []; });
    for (const c of chunks) await app.exec((s) => { window.__outputRate.push(s); }, c);

    const command = `cat '${file}'`;
    console.log(`output-rate: ${(bytes / 1048576).toFixed(1)} MiB of mixed text, ${pane.cols}x${pane.rows} pane, ${chunks.length} chunks for the widget, ${rounds} rounds after a warm-up`);

    const appMs = [];
    const widgetMs = [];
    let lastApp = null;
    for (let round = 0; round <= rounds; round++) {
      const cleared = await app.execAsync(clearPaneInPage, pane.leafId, pane.sessionId, marker, 30000);
      if (cleared.error) throw new Error(cleared.error);
      const a = await app.execAsync(appRunInPage, pane.leafId, pane.sessionId, command, marker, RUN_LIMIT_MS);
      if (a.error) throw new Error(`application run: ${a.error}`);
      const w = await app.execAsync(widgetRunInPage, pane.leafId, marker, WIDGET_WINDOW);
      if (w.error) throw new Error(`widget run: ${w.error}`);
      const mine = beforeMarker(a.lines, marker);
      const theirs = beforeMarker(w.lines, marker);
      if (JSON.stringify(mine) !== JSON.stringify(theirs)) {
        console.log(`warning: the pane's last lines differ from the widget's:\n  pane:   ${JSON.stringify(mine?.slice(-3))}\n  widget: ${JSON.stringify(theirs?.slice(-3))}`);
      }
      const label = round === 0 ? "warm-up" : `round ${round}`;
      console.log(
        `${label}: application ${a.ms.toFixed(0)} ms (${mbps(bytes, a.ms).toFixed(1)} MB/s; ${a.events} events, ` +
          `first after ${a.firstEventMs.toFixed(0)} ms, last at ${a.lastEventMs.toFixed(0)} ms), ` +
          `widget ${w.ms.toFixed(0)} ms (${mbps(bytes, w.ms).toFixed(1)} MB/s)`,
      );
      if (round === 0) continue;
      appMs.push(a.ms);
      widgetMs.push(w.ms);
      lastApp = a;
    }

    const appRate = mbps(bytes, median(appMs));
    const widgetRate = mbps(bytes, median(widgetMs));
    const meanEventKiB = lastApp.chars / lastApp.events / 1024;
    console.log(`application ${appRate.toFixed(1)} MB/s (median; ${lastApp.events} events of ${meanEventKiB.toFixed(0)} Ki characters on average)`);
    console.log(`widget      ${widgetRate.toFixed(1)} MB/s (median)`);
    console.log(`ratio ${(appRate / widgetRate).toFixed(2)}`);
  } finally {
    await app.stop();
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

main().catch((e) => {
  console.error(`output-rate: ${e.message}`);
  process.exit(1);
});
