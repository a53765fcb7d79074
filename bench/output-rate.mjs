// output-rate: how fast `cat` of a large mixed text file reaches a pane's buffer in the real
// application, beside the rate of the same terminal widget parsing the same text in the same
// web view with no host in between. Run through bench/output-rate (it provides the display).
// Usage: node bench/output-rate.mjs [MiB] [rounds]   (defaults 32 and 5; last line "ratio R")

import fs from "node:fs";
import os from "node:os";
import path from "node:path";

import { startApp } from "../tests/e2e/lib/app.mjs";
import { withMeteredSession } from "../tests/e2e/lib/meteredSession.mjs";
import { firstLivePane } from "../tests/e2e/pane-lib.mjs";
import { catArgs, clearPaneInPage, shellQuote } from "./catRounds.mjs";
import { terminalChunks, writeMixedText } from "./mixed-text.mjs";
import { cpuSeconds, descendants } from "./process-cpu.mjs";

const { mib, rounds } = catArgs("output-rate", 32, 5);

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
 * In the page: types `command` into the pane's session and waits, without polling, until the
 * pane has parsed the output up to the marker line: the data events are watched for the marker,
 * then the pane's meter says when it has parsed all it had been given by then. Also records the
 * size and arrival time of each output event.
 */
async function appRunInPage(leafId, sessionId, command, marker, limitMs) {
  const sizes = [];
  let first = null;
  let last = null;
  let tail = "";
  let markerSeen = null;
  const arrived = new Promise((resolve) => (markerSeen = resolve));
  const unlisten = await window.__torvoTest.listen("pty:data:" + sessionId, (e) => {
    last = performance.now();
    if (first === null) first = last;
    const text = typeof e.payload === "string" ? e.payload : "";
    sizes.push(text.length);
    // The marker may be cut between two events, and the prompt may follow it in the same one.
    const window_ = tail + text.slice(-4096);
    // Once the pane's own listener has taken this event too.
    if (window_.includes(marker + "\r\n")) setTimeout(markerSeen, 0);
    tail = window_.slice(-(marker.length + 2));
  });
  const read = (n) => window.__torvoPanes.list(n).find((p) => p.leafId === leafId);
  const start = performance.now();
  await window.__torvoTest.invoke("pty_write", { id: sessionId, data: command + "\r" });
  const limit = new Promise((resolve) => setTimeout(() => resolve("limit"), limitMs));
  const end =
    (await Promise.race([arrived, limit])) === "limit"
      ? null
      : await Promise.race([window.__torvoPanes.whenParsed(leafId, read(1).flow.received), limit.then(() => null)]);
  unlisten();
  if (end === null) return { error: `the marker line was not parsed within ${limitMs} ms` };
  const lines = read(40).lines;
  if (!lines.some((l) => l.trimEnd() === marker)) return { error: "the marker line is not in the pane" };
  return {
    ms: end - start,
    firstEventMs: first - start,
    lastEventMs: last - start,
    events: sizes.length,
    chars: sizes.reduce((a, b) => a + b, 0),
    lines,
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

/**
 * In the page: a session of its own, with no widget, runs `command`, acknowledged like a pane.
 * Timed until the marker has arrived: the host and the bridge on their own.
 */
async function hostRunInPage(openMeteredSession, cols, rows, command, marker, limitMs) {
  let arrived = null;
  let onArrival = () => {};
  let seen = "";
  let lastOutput = performance.now();
  const session = await openMeteredSession({
    cols,
    rows,
    onData: (text) => {
      lastOutput = performance.now();
      // The marker may be cut between two events, and the prompt may follow it in the same one.
      const window_ = seen + text;
      if (arrived === null && window_.includes(marker + "\r\n")) {
        arrived = lastOutput;
        onArrival();
      }
      seen = window_.slice(-(marker.length + 2));
    },
  });
  try {
    // The shell's start-up output settles before the command goes in.
    while (performance.now() - lastOutput < 300) await new Promise((r) => setTimeout(r, 50));
    seen = "";
    const start = performance.now();
    await session.write(command + "\r");
    if (arrived === null) {
      await new Promise((resolve) => {
        onArrival = resolve;
        setTimeout(resolve, limitMs);
      });
    }
    if (arrived === null) return { error: `the marker never arrived within ${limitMs} ms` };
    return { ms: arrived - start };
  } finally {
    await session.close();
  }
}

/** The `count` lines just above the marker: what both buffers must agree on. */
function beforeMarker(lines, marker, count = 20) {
  const at = lines.findIndex((l) => l.trimEnd() === marker);
  return at < 0 ? null : lines.slice(Math.max(0, at - count), at);
}

/** The application's host process and the web process that runs the page. */
function appProcesses(app) {
  const tree = descendants(app.driverProcess.pid);
  const host = tree.find((p) => p.comm === "torvo");
  // Helper processes come and go; the page's is the one that has worked the most.
  const web = tree
    .filter((p) => p.comm.startsWith("WebKitWebProc"))
    .sort((a, b) => (cpuSeconds(b.pid) ?? 0) - (cpuSeconds(a.pid) ?? 0))[0];
  if (!host || !web) throw new Error("could not find the application's processes");
  return { host: host.pid, web: web.pid };
}

/** Runs `run` and adds the CPU seconds it cost: the page's script thread, the web process, the host. */
async function withCpu(procs, run) {
  const read = () => ({ page: cpuSeconds(procs.web, procs.web), web: cpuSeconds(procs.web), host: cpuSeconds(procs.host) });
  const before = read();
  const result = await run();
  const after = read();
  if (result.error) return result;
  return { ...result, cpu: { page: after.page - before.page, web: after.web - before.web, host: after.host - before.host } };
}

const KINDS = [
  ["application", "app"],
  ["widget", "widget"],
  ["host alone", "host"],
];

function row(label, kind, r, bytes) {
  const c = r.cpu;
  return (
    `${label.padEnd(8)} ${kind.padEnd(12)} ${r.ms.toFixed(0).padStart(7)} ms ${mbps(bytes, r.ms).toFixed(1).padStart(6)} MB/s` +
    `   CPU s: page ${c.page.toFixed(2).padStart(5)}  web process ${c.web.toFixed(2).padStart(5)}  host ${c.host.toFixed(2).padStart(5)}`
  );
}

async function main() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "torvo-output-rate-"));
  let app = null;
  try {
    const file = path.join(dir, "mixed.txt");
    const marker = `output-rate end ${process.pid}`;
    const bytes = writeMixedText(file, Math.round(mib * 1024 * 1024), marker);
    const chunks = terminalChunks(file);
    const mibs = bytes / 1048576;

    app = await startApp();
    await app.driver.manage().setTimeouts({ script: RUN_LIMIT_MS + 30000 });
    let pane = await firstLivePane(app);
    // TORVO_SETTINGS, a JSON object, is merged into the stored settings first (the screen effects, say).
    if (process.env.TORVO_SETTINGS) {
      await app.exec((patch) => {
        const key = "torvo.settings";
        localStorage.setItem(key, JSON.stringify({ ...JSON.parse(localStorage.getItem(key) ?? "{}"), ...patch }));
      }, JSON.parse(process.env.TORVO_SETTINGS));
      await app.driver.navigate().refresh();
      pane = await firstLivePane(app);
    }
    const procs = appProcesses(app);
    // The text travels into the page once, untimed, one host-sized chunk per call.
    await app.exec(() => { window.__outputRate = []; });
    for (const c of chunks) await app.exec((s) => { window.__outputRate.push(s); }, c);

    const command = `cat ${shellQuote(file)}`;
    console.log(`output-rate: ${mibs.toFixed(1)} MiB of mixed text, ${pane.cols}x${pane.rows} pane, ${chunks.length} chunks for the widget, ${rounds} rounds after a warm-up`);
    console.log(`  application: cat in the pane until its last line is in the pane's buffer`);
    console.log(`  widget:      a twin of the pane's widget parsing the same text, no host`);
    console.log(`  host alone:  cat in a session of its own, acknowledged on arrival, no widget`);
    console.log(`  CPU: page = the web process's script thread`);

    const runs = { app: [], widget: [], host: [] };
    let events = null;
    for (let round = 0; round <= rounds; round++) {
      const cleared = await app.execAsync(clearPaneInPage, pane.leafId, pane.sessionId, marker, 30000);
      if (cleared.error) throw new Error(cleared.error);
      const a = await withCpu(procs, () => app.execAsync(appRunInPage, pane.leafId, pane.sessionId, command, marker, RUN_LIMIT_MS));
      if (a.error) throw new Error(`application run: ${a.error}`);
      const w = await withCpu(procs, () => app.execAsync(widgetRunInPage, pane.leafId, marker, WIDGET_WINDOW));
      if (w.error) throw new Error(`widget run: ${w.error}`);
      const h = await withCpu(procs, () => app.execAsync(withMeteredSession(hostRunInPage), pane.cols, pane.rows, command, marker, RUN_LIMIT_MS));
      if (h.error) throw new Error(`host run: ${h.error}`);

      // Both buffers must end alike, or the application lost or mangled output.
      const mine = beforeMarker(a.lines, marker);
      const theirs = beforeMarker(w.lines, marker);
      if (JSON.stringify(mine) !== JSON.stringify(theirs)) {
        console.log(`warning: the pane's last lines differ from the widget's:\n  pane:   ${JSON.stringify(mine?.slice(-3))}\n  widget: ${JSON.stringify(theirs?.slice(-3))}`);
      }
      const label = round === 0 ? "warm-up" : `round ${round}`;
      console.log(row(label, "application", a, bytes));
      console.log(row("", "widget", w, bytes));
      console.log(row("", "host alone", h, bytes));
      if (round === 0) continue;
      runs.app.push(a);
      runs.widget.push(w);
      runs.host.push(h);
      events = a;
    }

    const rate = (kind) => mbps(bytes, median(runs[kind].map((r) => r.ms)));
    const pagePerMiB = (kind) => (median(runs[kind].map((r) => r.cpu.page)) * 1000) / mibs;
    // CPU time barely depends on the neighbours' load, so this split holds where the wall-clock
    // rates swing: what the application adds on the page's one script thread, and what the
    // host's delivery costs that thread on its own.
    console.log(
      `page thread CPU per MiB (median): application ${pagePerMiB("app").toFixed(0)} ms, ` +
        `widget ${pagePerMiB("widget").toFixed(0)} ms, host alone ${pagePerMiB("host").toFixed(0)} ms ` +
        `(widget / application ${(pagePerMiB("widget") / pagePerMiB("app")).toFixed(2)})`,
    );
    console.log(
      `application events: ${events.events}, ${(events.chars / events.events / 1024).toFixed(0)} Ki characters on average, ` +
        `first after ${events.firstEventMs.toFixed(0)} ms, last at ${events.lastEventMs.toFixed(0)} ms`,
    );
    for (const [name, kind] of KINDS) console.log(`${name.padEnd(12)} ${rate(kind).toFixed(1).padStart(6)} MB/s (median)`);
    console.log(`ratio ${(rate("app") / rate("widget")).toFixed(2)}`);
  } finally {
    await app?.stop();
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

main().catch((e) => {
  console.error(`output-rate: ${e.message}`);
  process.exit(1);
});
