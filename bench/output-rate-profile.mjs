// output-rate-profile: where the page's thread spends a flood in the real application. Times,
// inside the page, the widget's parser, each drawn frame and its parts (building the rows'
// elements, the ligature joiner, the rest of the frame), WebKit's style and layout of the rows
// (forced at the end of the frame, where it would run anyway) and the time from there to the
// next task (painting, and whatever was queued), beside the page thread's CPU from schedstat.
// Run through bench/output-rate-profile (it provides the display).
// Usage: node bench/output-rate-profile.mjs [MiB] [rounds]   (defaults 16 and 3; PARTS=0 times
// only the rate and the CPU, for comparing builds)

import fs from "node:fs";
import os from "node:os";
import path from "node:path";

import { startApp } from "../tests/e2e/lib/app.mjs";
import { firstLivePane } from "../tests/e2e/pane-lib.mjs";
import { catArgs, clearPaneInPage, shellQuote } from "./catRounds.mjs";
import { writeMixedText } from "./mixed-text.mjs";
import { descendants, schedMs } from "./process-cpu.mjs";

const { mib, rounds } = catArgs("output-rate-profile", 16, 3);
const RUN_LIMIT_MS = 300000;
// PARTS=0 measures only the rate and the CPU, without the timers' own cost (to compare builds).
const parts = process.env.PARTS !== "0";

/** In the page: times the widget's parts while `command` floods the pane, until the marker is parsed. */
async function profileInPage(leafId, sessionId, command, marker, limitMs, parts) {
  // An older build offers no widget: only the rate and the CPU are measured then.
  const term = parts ? window.__torvoPanes.widget?.(leafId) : null;
  const core = term?._core;
  const rs = core?._renderService;
  const renderer = rs?._renderer?.value;
  const factory = renderer?._rowFactory;
  const joiner = factory?._characterJoinerService;
  const parser = core?._inputHandler;
  const profiled = !!term;
  if (profiled && (!rs || !renderer?._rowContainer || !factory || !joiner || !parser)) return { error: "the widget has another shape" };
  const s = { parseMs: 0, frames: 0, frameMs: 0, renderRowsMs: 0, rows: 0, oneSpanRows: 0, spans: 0, createRowMs: 0, joinMs: 0, layoutMs: 0, afterMs: 0 };
  const undo = [];
  const time = (obj, key, add) => {
    const own = Object.prototype.hasOwnProperty.call(obj, key);
    const orig = obj[key];
    obj[key] = function (...args) {
      const t = performance.now();
      let result;
      try {
        result = orig.apply(this, args);
        return result;
      } finally {
        add(performance.now() - t, result);
      }
    };
    undo.push(() => (own ? (obj[key] = orig) : delete obj[key]));
  };
  const channel = new MessageChannel();
  let frameEnd = 0;
  channel.port1.onmessage = () => (s.afterMs += performance.now() - frameEnd);
  if (profiled) installTimers();
  function installTimers() {
    time(parser, "parse", (ms) => (s.parseMs += ms));
    time(joiner, "getJoinedCharacters", (ms) => (s.joinMs += ms));
    time(factory, "createRow", (ms, spans) => {
      s.createRowMs += ms;
      s.rows++;
      s.spans += spans?.length ?? 0;
      if (spans?.length === 1) s.oneSpanRows++;
    });
    time(renderer, "renderRows", (ms) => (s.renderRowsMs += ms));
    time(rs, "_renderRows", (ms) => {
      s.frames++;
      const t = performance.now();
      renderer._rowContainer.getBoundingClientRect();
      s.layoutMs += performance.now() - t;
      s.frameMs += ms;
      frameEnd = performance.now();
      channel.port2.postMessage(0);
    });
  }

  let markerSeen = null;
  let tail = "";
  const arrived = new Promise((resolve) => (markerSeen = resolve));
  const unlisten = await window.__torvoTest.listen("pty:data:" + sessionId, (e) => {
    const text = typeof e.payload === "string" ? e.payload : "";
    const w = tail + text.slice(-4096);
    if (w.includes(marker + "\r\n")) setTimeout(markerSeen, 0);
    tail = w.slice(-(marker.length + 2));
  });
  const read = () => window.__torvoPanes.list(1).find((p) => p.leafId === leafId);
  const start = performance.now();
  await window.__torvoTest.invoke("pty_write", { id: sessionId, data: command + "\r" });
  const limit = new Promise((resolve) => setTimeout(() => resolve("limit"), limitMs));
  const end =
    (await Promise.race([arrived, limit])) === "limit" ? null : await Promise.race([window.__torvoPanes.whenParsed(leafId, read().flow.received), limit.then(() => null)]);
  // The flood's last screen, drawn once the backlog is gone.
  await new Promise((r) => setTimeout(r, 200));
  unlisten();
  channel.port1.close();
  while (undo.length) undo.pop()();
  if (end === null) return { error: `the marker line was not parsed within ${limitMs} ms` };
  return { ms: end - start, profiled, ...s };
}

function webProcess(app) {
  const tree = descendants(app.driverProcess.pid);
  const web = tree.filter((p) => p.comm.startsWith("WebKitWebProc")).sort((a, b) => (schedMs(b.pid) ?? 0) - (schedMs(a.pid) ?? 0))[0];
  if (!web) throw new Error("could not find the web process");
  return web.pid;
}

async function main() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "torvo-output-profile-"));
  let app = null;
  try {
    const file = path.join(dir, "mixed.txt");
    const marker = `output-profile end ${process.pid}`;
    const bytes = writeMixedText(file, Math.round(mib * 1024 * 1024), marker);
    const mibs = bytes / 1048576;
    app = await startApp();
    await app.driver.manage().setTimeouts({ script: RUN_LIMIT_MS + 30000 });
    const pane = await firstLivePane(app);
    const web = webProcess(app);
    console.log(`output-rate-profile: ${mibs.toFixed(1)} MiB of mixed text, ${pane.cols}x${pane.rows} pane; per MiB of output, page thread:`);
    for (let round = 0; round <= rounds; round++) {
      const cleared = await app.execAsync(clearPaneInPage, pane.leafId, pane.sessionId, marker, 30000, 300);
      if (cleared.error) throw new Error(cleared.error);
      const cpuBefore = schedMs(web);
      const p = await app.execAsync(profileInPage, pane.leafId, pane.sessionId, `cat ${shellQuote(file)}`, marker, RUN_LIMIT_MS, parts);
      if (p.error) throw new Error(p.error);
      const cpu = schedMs(web) - cpuBefore;
      const per = (ms) => (ms / mibs).toFixed(1).padStart(6);
      const label = round === 0 ? "warm-up" : `round ${round}`;
      const rate = `${label.padEnd(8)} ${(bytes / (p.ms / 1000) / 1e6).toFixed(1).padStart(5)} MB/s  CPU ${per(cpu)}`;
      if (!p.profiled) {
        console.log(`${rate}  (parts not timed)`);
        continue;
      }
      console.log(
        `${label.padEnd(8)} ${(bytes / (p.ms / 1000) / 1e6).toFixed(1).padStart(5)} MB/s  CPU ${per(cpu)}  parse ${per(p.parseMs)}  ` +
          `frames ${per(p.frameMs)} (${(p.frames / mibs).toFixed(1)}/MiB, ${(p.frameMs / Math.max(1, p.frames)).toFixed(1)} ms each: ` +
          `rows ${per(p.createRowMs - p.joinMs)}, joiner ${per(p.joinMs)}, rest ${per(p.frameMs - p.createRowMs)})  ` +
          `layout ${per(p.layoutMs)}  after-frame ${per(p.afterMs)}  ` +
          `rows of one span ${((100 * p.oneSpanRows) / Math.max(1, p.rows)).toFixed(0)}%, ${(p.spans / Math.max(1, p.rows)).toFixed(1)} spans/row`,
      );
    }
  } finally {
    await app?.stop();
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

main().catch((e) => {
  console.error(`output-rate-profile: ${e.message}`);
  process.exit(1);
});
