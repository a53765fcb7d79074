// compare: Torvo beside xfce4-terminal and alacritty, and beside the floor of its design (a
// bare window with our web view). Each terminal runs bench's term-probe in its first pane; the
// probe times everything by the terminal's answer to a cursor-position request, which a
// terminal gives only once it has parsed what came before. Run through bench/compare (it
// provides the display). Usage: node bench/compare.mjs [rounds] [MiB]   (defaults 3 and 32)
// COMPARE_ONLY=torvo,xfce,alacritty,floor picks a subset (all by default). TORVO_BEFORE_BIN adds
// a second Torvo executable (an earlier build) to the same interleaved run, as "before".

import { spawn, execFileSync } from "node:child_process";
import fs from "node:fs";
import net from "node:net";
import os from "node:os";
import path from "node:path";

import { descendants } from "../tests/e2e/lib/processes.mjs";
import { processSchedMs, schedMs } from "./process-cpu.mjs";
import { sleep } from "../tests/e2e/lib/wait.mjs";
import { writeMixedText } from "./mixed-text.mjs";
import { freshEnv, hasCommand, median, readComm, stopTree } from "./terminalRuns.mjs";

const only = new Set((process.env.COMPARE_ONLY ?? "torvo,xfce,alacritty,floor").split(","));
if (process.env.TORVO_BEFORE_BIN) only.add("before");
const rounds = Number(process.argv[2] ?? 3);
const mib = Number(process.argv[3] ?? 32);
if (!Number.isInteger(rounds) || rounds < 1 || !(mib > 0)) {
  console.error("usage: compare [rounds >= 1] [MiB > 0]");
  process.exit(2);
}

const BIN = {
  torvo: path.resolve(process.env.TORVO_BIN ?? "build/torvo"),
  before: process.env.TORVO_BEFORE_BIN ? path.resolve(process.env.TORVO_BEFORE_BIN) : null,
  probe: path.resolve(process.env.TORVO_PROBE ?? "build/bench/term-probe"),
  floor: path.resolve(process.env.TORVO_FLOOR ?? "build/bench/webview-floor"),
};
// Torvo's default window holds 135x40 cells; every peer gets the same grid.
const COLS = 135;
const ROWS = 40;
const LATENCY_SAMPLES = 300;
const IDLE_SETTLE_MS = 2000;
const READY_LIMIT_MS = 60000;
const PEAK_SAMPLE_MS = 100;

const percentile = (xs, p) => {
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.min(s.length - 1, Math.floor((p / 100) * s.length))];
};
const nowMs = () => Number(process.hrtime.bigint()) / 1e6;

/** Proportional set size of one process in bytes; 0 once it is gone. */
function pss(pid) {
  try {
    const m = /^Pss:\s+(\d+) kB$/m.exec(fs.readFileSync(`/proc/${pid}/smaps_rollup`, "utf8"));
    return m ? Number(m[1]) * 1024 : 0;
  } catch {
    return 0;
  }
}

/** What a process is, for the per-process columns. */
function role(comm) {
  if (comm.startsWith("WebKitWebProc")) return "web";
  if (comm.startsWith("WebKitNetworkP")) return "network";
  return "host";
}

/** The terminal's own processes: the launched one and its descendants, minus the probes and theirs. */
function terminalProcesses(rootPid, probePids) {
  const all = [{ pid: rootPid, comm: readComm(rootPid) }, ...descendants(rootPid)];
  const excluded = new Set();
  for (const p of probePids) {
    excluded.add(p);
    for (const d of descendants(p)) excluded.add(d.pid);
  }
  return all.filter((p) => p.comm !== null && !excluded.has(p.pid));
}

/** PSS of the terminal, in total and per role. */
function memory(rootPid, probePids) {
  const byRole = { host: 0, web: 0, network: 0 };
  for (const p of terminalProcesses(rootPid, probePids)) byRole[role(p.comm)] += pss(p.pid);
  return { total: byRole.host + byRole.web + byRole.network, ...byRole };
}

/** Samples per-process PSS until stopped; the peak of each role. */
function peakSampler(rootPid, probePids) {
  const peak = { host: 0, web: 0, network: 0 };
  let stopped = false;
  const loop = (async () => {
    while (!stopped) {
      const m = memory(rootPid, probePids);
      for (const k of Object.keys(peak)) peak[k] = Math.max(peak[k], m[k]);
      await sleep(PEAK_SAMPLE_MS);
    }
  })();
  return async () => {
    stopped = true;
    await loop;
    return peak;
  };
}

/**
 * CPU the terminal spends on a flood, per MiB: all its processes, and for Torvo the page's thread
 * (the web process's main thread, where the page's script runs). Read from schedstat, so a loaded
 * machine can tell CPU time from wall time.
 */
function cpuMeter(rootPid, probePids) {
  const procs = terminalProcesses(rootPid, probePids);
  const web = procs.filter((p) => role(p.comm) === "web").sort((a, b) => (processSchedMs(b.pid) ?? 0) - (processSchedMs(a.pid) ?? 0))[0];
  const read = () => ({
    all: procs.reduce((sum, p) => sum + (processSchedMs(p.pid) ?? 0), 0),
    page: web ? schedMs(web.pid) : null,
  });
  const before = read();
  return {
    perMiB(bytes) {
      const after = read();
      const mib = bytes / 1048576;
      return { all: (after.all - before.all) / mib, page: web ? (after.page - before.page) / mib : null };
    },
  };
}

/** One probe connection: a line out, a line back. */
class Probe {
  constructor(socket, pid) {
    this.socket = socket;
    this.pid = pid;
    this.waiting = [];
    this.buffer = "";
  }
  feed(text) {
    this.buffer += text;
    let at;
    while ((at = this.buffer.indexOf("\n")) >= 0) {
      const line = this.buffer.slice(0, at);
      this.buffer = this.buffer.slice(at + 1);
      this.waiting.shift()?.(line);
    }
  }
  ask(line, limitMs = 600000) {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error(`no answer to "${line.split(" ")[0]}" within ${limitMs} ms`)), limitMs);
      this.waiting.push((answer) => {
        clearTimeout(timer);
        if (answer.startsWith("error")) reject(new Error(`probe: ${answer}`));
        else resolve(answer);
      });
      this.socket.write(line + "\n");
    });
  }
  quit() {
    try {
      this.socket.end("quit\n");
    } catch {
      // the terminal is gone already
    }
  }
}

/** Accepts probe connections; `next()` resolves with the next probe that reports ready. */
function probeServer(socketPath) {
  const arrivals = [];
  const waiters = [];
  const server = net.createServer((socket) => {
    socket.setEncoding("utf8");
    let probe = null;
    let early = "";
    socket.on("data", (text) => {
      if (probe) return probe.feed(text);
      early += text;
      const at = early.indexOf("\n");
      if (at < 0) return;
      const m = /^ready (\d+)$/.exec(early.slice(0, at));
      if (!m) return socket.destroy();
      probe = new Probe(socket, Number(m[1]));
      const arrived = { probe, at: nowMs() };
      const w = waiters.shift();
      if (w) w(arrived);
      else arrivals.push(arrived);
      probe.feed(early.slice(at + 1));
    });
    socket.on("error", () => {});
  });
  server.listen(socketPath);
  return {
    next(limitMs = READY_LIMIT_MS) {
      const ready = arrivals.shift();
      if (ready) return Promise.resolve(ready);
      return new Promise((resolve, reject) => {
        const timer = setTimeout(() => reject(new Error(`no pane reported ready within ${limitMs} ms`)), limitMs);
        waiters.push((a) => {
          clearTimeout(timer);
          resolve(a);
        });
      });
    },
    drain() {
      arrivals.length = 0;
    },
    close: () => server.close(),
  };
}

function terminals(dir, socketPath) {
  // Torvo runs $SHELL with "-l"; this wrapper makes its first pane run the probe instead.
  const wrapper = path.join(dir, "probe-shell");
  fs.writeFileSync(wrapper, `#!/bin/sh\nexec '${BIN.probe}' '${socketPath}'\n`, { mode: 0o755 });
  const torvo = (bin) => () => spawn(bin, [], { env: freshEnv(dir, { SHELL: wrapper }), stdio: "ignore" });
  return [
    { name: "Torvo", key: "torvo", launch: torvo(BIN.torvo) },
    ...(BIN.before ? [{ name: "Torvo before", key: "before", launch: torvo(BIN.before) }] : []),
    {
      name: "xfce4-terminal",
      key: "xfce",
      launch: () =>
        spawn("xfce4-terminal", ["--disable-server", `--geometry=${COLS}x${ROWS}`, "-x", BIN.probe, socketPath], {
          env: freshEnv(dir),
          stdio: "ignore",
        }),
    },
    {
      name: "alacritty",
      key: "alacritty",
      launch: () =>
        spawn(
          "alacritty",
          ["-o", `window.dimensions.columns=${COLS}`, "-o", `window.dimensions.lines=${ROWS}`, "-e", BIN.probe, socketPath],
          { env: freshEnv(dir), stdio: "ignore" },
        ),
    },
  ];
}

async function stopLaunch(child, probes) {
  for (const p of probes) p.quit();
  await stopTree(child);
}

function xdotool(...args) {
  return execFileSync("xdotool", args, { encoding: "utf8" }).trim();
}

/** Latency figures from a probe's "latency" answer, in ms. */
function latencyStats(answer) {
  const ms = answer.split(" ").slice(1).map((n) => Number(n) / 1e6);
  return { median: median(ms), p90: percentile(ms, 90) };
}

async function flood(probe, file) {
  const [, total, lag] = (await probe.ask(`flood ${file}`)).split(" ");
  return { ms: Number(total) / 1e6, lagMs: Number(lag) / 1e6 };
}

/** One launch of one terminal and everything measured on it. */
async function measureTerminal(t, server, file, bytes) {
  server.drain();
  const start = nowMs();
  const child = t.launch();
  const probes = [];
  try {
    const first = await server.next();
    probes.push(first.probe);
    const r = { readyMs: first.at - start };
    await sleep(IDLE_SETTLE_MS);
    r.idle = memory(child.pid, probes.map((p) => p.pid));
    r.latency = latencyStats(await first.probe.ask(`latency ${LATENCY_SAMPLES}`));

    const stopPeak = peakSampler(child.pid, probes.map((p) => p.pid));
    const cpu = cpuMeter(child.pid, probes.map((p) => p.pid));
    const f = await flood(first.probe, file);
    r.peak = await stopPeak();
    r.cpuPerMiB = cpu.perMiB(bytes);
    r.rate = bytes / (f.ms / 1000) / 1e6;
    r.lagMs = f.lagMs;

    if (t.key === "torvo" || t.key === "before") Object.assign(r, await torvoExtras(child, server, probes, file));
    return r;
  } finally {
    await stopLaunch(child, probes);
  }
}

/** Torvo alone: memory per extra tab and split, and latency beside a flooding pane. */
async function torvoExtras(child, server, probes, file) {
  const out = {};
  const windowId = xdotool("search", "--sync", "--onlyvisible", "--name", "^Torvo$").split("\n")[0];
  const press = (chord) => {
    xdotool("windowactivate", "--sync", windowId);
    xdotool("key", "--clearmodifiers", chord);
  };
  const settle = async () => {
    await sleep(IDLE_SETTLE_MS);
    return memory(child.pid, probes.map((p) => p.pid)).total;
  };
  const base = await settle();
  press("ctrl+shift+t");
  probes.push((await server.next()).probe);
  const withTab = await settle();
  out.perTab = withTab - base;
  press("ctrl+shift+d");
  const split = (await server.next()).probe;
  probes.push(split);
  out.perSplit = (await settle()) - withTab;
  // The split pane answers while the tab's other pane floods (both are in the shown tab).
  const flooder = probes[1];
  const flooding = flooder.ask(`flood ${file}`);
  await sleep(300);
  out.latencyFlood = latencyStats(await split.ask(`latency ${LATENCY_SAMPLES}`));
  await flooding;
  return out;
}

async function measureFloor(dir) {
  const start = nowMs();
  const child = spawn(BIN.floor, [], { env: freshEnv(dir), stdio: ["ignore", "pipe", "ignore"] });
  try {
    await new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error("the floor never loaded its page")), READY_LIMIT_MS);
      child.stdout.on("data", (d) => {
        if (String(d).includes("loaded")) {
          clearTimeout(timer);
          resolve();
        }
      });
    });
    const loadedMs = nowMs() - start;
    await sleep(IDLE_SETTLE_MS);
    return { readyMs: loadedMs, idle: memory(child.pid, []) };
  } finally {
    await stopTree(child);
  }
}

const MB = (b) => (b === null || b === undefined ? null : b / 1e6);
const fmt = (x, digits = 1) => (x === null || x === undefined ? "—" : x.toFixed(digits));

const NAMES = { torvo: "Torvo", before: "Torvo before", xfce: "xfce4-terminal", alacritty: "alacritty", floor: "web-view floor" };

function table(results) {
  const pick = (key, f) => median(results[key].map(f));
  const rows = [
    ["output rate (MB/s)", (r) => r.rate, 1],
    ["launch → ready (s)", (r) => r.readyMs / 1000, 2],
    ["idle PSS, all processes (MB)", (r) => MB(r.idle.total), 0],
    ["cursor-request round trip, median (ms)", (r) => r.latency?.median, 2],
    ["cursor-request round trip, 90th pct (ms)", (r) => r.latency?.p90, 2],
    ["flood CPU, all processes (ms per MiB)", (r) => r.cpuPerMiB?.all, 0],
    ["flood CPU, page thread (ms per MiB)", (r) => r.cpuPerMiB?.page, 0],
  ];
  const keys = Object.keys(NAMES).filter((k) => results[k]?.length);
  const mine = keys.filter((k) => k === "torvo" || k === "before");
  const peers = keys.filter((k) => k === "xfce" || k === "alacritty");
  const ratios = mine.flatMap((m) => peers.map((p) => [m, p]));
  const lines = [];
  lines.push(`| measure | ${keys.map((k) => NAMES[k]).join(" | ")} |${ratios.map(([m, p]) => ` ${NAMES[m]} / ${NAMES[p]} |`).join("")}`);
  lines.push(`|---|${keys.map(() => "---|").join("")}${ratios.map(() => "---|").join("")}`);
  for (const [label, f, digits] of rows) {
    const v = Object.fromEntries(keys.map((k) => [k, pick(k, f)]));
    const ratio = (a, b) => (v[a] && v[b] ? (v[a] / v[b]).toFixed(2) : "—");
    lines.push(`| ${label} | ${keys.map((k) => fmt(v[k], digits)).join(" | ")} |${ratios.map(([m, p]) => ` ${ratio(m, p)} |`).join("")}`);
  }
  const floor = results.floor;
  for (const k of mine) {
    const t = results[k];
    const idleOf = (role) => median(t.map((r) => MB(r.idle[role])));
    const peakOf = (role) => median(t.map((r) => MB(r.peak[role])));
    lines.push("");
    lines.push(`${NAMES[k]} alone (medians):`);
    lines.push(`- lag from cat's exit to the answer: ${fmt(median(t.map((r) => r.lagMs)) / 1000, 2)} s`);
    lines.push(`- idle PSS by process: host ${fmt(idleOf("host"), 0)} MB, web ${fmt(idleOf("web"), 0)} MB, network ${fmt(idleOf("network"), 0)} MB`);
    lines.push(
      `- peak PSS during the flood: host ${fmt(peakOf("host"), 0)} MB (+${fmt(peakOf("host") - idleOf("host"), 0)}), ` +
        `web ${fmt(peakOf("web"), 0)} MB (+${fmt(peakOf("web") - idleOf("web"), 0)})`,
    );
    lines.push(`- memory per extra tab ${fmt(median(t.map((r) => MB(r.perTab))), 1)} MB, per extra split pane ${fmt(median(t.map((r) => MB(r.perSplit))), 1)} MB`);
    lines.push(
      `- round trip while the other pane of its tab floods: median ${fmt(median(t.map((r) => r.latencyFlood?.median)), 2)} ms, ` +
        `90th pct ${fmt(median(t.map((r) => r.latencyFlood?.p90)), 2)} ms`,
    );
    if (floor?.length) {
      lines.push(
        `- against the floor: ready ${fmt(median(t.map((r) => r.readyMs)) / 1000 - median(floor.map((r) => r.readyMs)) / 1000, 2)} s later, ` +
          `idle PSS +${fmt(median(t.map((r) => MB(r.idle.total))) - median(floor.map((r) => MB(r.idle.total))), 0)} MB`,
      );
    }
  }
  if (floor?.length) {
    lines.push("");
    lines.push(
      `Web-view floor by process: web ${fmt(median(floor.map((r) => MB(r.idle.web))), 0)} MB, ` +
        `UI ${fmt(median(floor.map((r) => MB(r.idle.host))), 0)} MB, network ${fmt(median(floor.map((r) => MB(r.idle.network))), 0)} MB`,
    );
  }
  return lines.join("\n");
}

const loadAverage = () => os.loadavg().map((x) => x.toFixed(2)).join(", ");

async function main() {
  for (const [what, p] of Object.entries(BIN)) {
    if (p === null || (what !== "probe" && !only.has(what))) continue;
    if (!fs.existsSync(p)) throw new Error(`${p} (${what}) is not built: cmake --build build`);
  }
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "torvo-compare-"));
  const socketPath = path.join(dir, "probe.sock");
  const server = probeServer(socketPath);
  try {
    const file = path.join(dir, "mixed.txt");
    const bytes = writeMixedText(file, Math.round(mib * 1048576), "compare end");
    const all = terminals(dir, socketPath);
    const wanted = all.filter((t) => only.has(t.key));
    const available = wanted.filter((t) => t.key === "torvo" || t.key === "before" || hasCommand(t.key === "xfce" ? "xfce4-terminal" : "alacritty"));
    for (const t of wanted) if (!available.includes(t)) console.log(`compare: ${t.name} is not installed (bench/setup-peers.sh); left out`);
    console.log(`compare: ${(bytes / 1048576).toFixed(1)} MiB of mixed text, ${COLS}x${ROWS} cells, ${rounds} rounds, interleaved`);
    console.log(`compare: load average at the start ${loadAverage()}`);
    const results = { torvo: [], before: [], xfce: [], alacritty: [], floor: [] };
    for (let round = 1; round <= rounds; round++) {
      // Rotate the order so no terminal always runs right after the same neighbour.
      const turn = round % Math.max(1, available.length);
      const order = [...available.slice(turn), ...available.slice(0, turn)];
      for (const t of order) {
        const r = await measureTerminal(t, server, file, bytes);
        results[t.key].push(r);
        console.log(
          `round ${round} ${t.name.padEnd(15)} rate ${fmt(r.rate)} MB/s  ready ${fmt(r.readyMs / 1000, 2)} s  ` +
            `idle ${fmt(MB(r.idle.total), 0)} MB  rtt ${fmt(r.latency.median, 2)}/${fmt(r.latency.p90, 2)} ms  lag ${fmt(r.lagMs / 1000, 2)} s  ` +
            `CPU ${fmt(r.cpuPerMiB.all, 0)} ms/MiB (page ${fmt(r.cpuPerMiB.page, 0)})`,
        );
      }
      if (!only.has("floor")) continue;
      const f = await measureFloor(dir);
      results.floor.push(f);
      console.log(`round ${round} web-view floor  loaded ${fmt(f.readyMs / 1000, 2)} s  idle ${fmt(MB(f.idle.total), 0)} MB`);
    }
    console.log(`compare: load average at the end ${loadAverage()}`);
    console.log("");
    console.log(table(results));
  } finally {
    server.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

main().catch((e) => {
  console.error(`compare: ${e.message}`);
  process.exit(1);
});
