// second-window: what one more Torvo window costs when a Torvo is already running (the launch is
// handed to it over the session bus) beside a window in a process of its own (--new-process).
// Each window runs bench's term-probe in its first pane; "ready" is the probe's first answer,
// which needs the window's page to have parsed its output. Prints medians; never fails on them.
// With TORVO_BEFORE set to another build's torvo, each round also times that build's first window
// on the same display and bus, with no Torvo running, for a before/after row of the same run.
// Usage (from bench/second-window): node bench/second-window.mjs [rounds]

import { spawn } from "node:child_process";
import fs from "node:fs";
import net from "node:net";
import os from "node:os";
import path from "node:path";

const ROUNDS = Number(process.argv[2] ?? 3);
const TORVO = path.resolve(process.env.TORVO_BIN ?? "build/torvo");
const PROBE = path.resolve(process.env.TORVO_PROBE ?? "build/bench/term-probe");
const BEFORE = process.env.TORVO_BEFORE ? path.resolve(process.env.TORVO_BEFORE) : null;
const SETTLE_MS = 2000;
const nowMs = () => Number(process.hrtime.bigint()) / 1e6;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

function children(pid) {
  const out = [];
  for (const entry of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, "utf8");
      if (Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]) === pid) out.push(Number(entry));
    } catch {
      // gone meanwhile
    }
  }
  return out;
}

/** PSS in MB of `pid` and its descendants, leaving out the probes and what runs under them. */
function pssMb(pid, probes) {
  if (probes.includes(pid)) return 0;
  let kb = 0;
  try {
    kb = Number(/^Pss:\s+(\d+) kB$/m.exec(fs.readFileSync(`/proc/${pid}/smaps_rollup`, "utf8"))[1]);
  } catch {
    return 0;
  }
  return kb / 1024 + children(pid).reduce((sum, c) => sum + pssMb(c, probes), 0);
}

/** Resolves with {pid, at} for each probe that reports ready, in order. */
function probeServer(socketPath) {
  const waiters = [];
  const early = [];
  const sockets = [];
  const server = net.createServer((socket) => {
    sockets.push(socket);
    let text = "";
    socket.setEncoding("utf8");
    socket.on("error", () => {});
    socket.on("data", (chunk) => {
      text += chunk;
      const m = /^ready (\d+)\n/.exec(text);
      if (!m || socket.reported) return;
      socket.reported = true;
      const ready = { pid: Number(m[1]), at: nowMs(), quit: () => socket.end("quit\n") };
      const w = waiters.shift();
      if (w) w(ready);
      else early.push(ready);
    });
  });
  server.listen(socketPath);
  return {
    next: (limitMs = 120000) =>
      early.length
        ? Promise.resolve(early.shift())
        : new Promise((resolve, reject) => {
            const timer = setTimeout(() => reject(new Error("no window became ready")), limitMs);
            waiters.push((r) => (clearTimeout(timer), resolve(r)));
          }),
    quitAll: () => sockets.forEach((s) => s.end("quit\n")),
    close: () => server.close(),
  };
}

async function round(dir, bus, beforeFirst) {
  const socketPath = path.join(dir, `probe-${Date.now()}.sock`);
  const probes = probeServer(socketPath);
  const home = fs.mkdtempSync(path.join(dir, "home-"));
  const env = { ...process.env, HOME: home, XDG_DATA_HOME: path.join(home, "d"), XDG_CACHE_HOME: path.join(home, "c"), NO_AT_BRIDGE: "1", DBUS_SESSION_BUS_ADDRESS: bus };
  delete env.TORVO_AUTOMATION;
  const probeArgs = ["-e", PROBE, socketPath];
  const row = {};

  // The other build's first window, alone on the bus (nothing to hand over to); it goes first in
  // every other round, so neither build always meets the caches the other left.
  async function timeBefore() {
    const t = nowMs();
    const before = spawn(BEFORE, probeArgs, { env, stdio: "ignore" });
    const ready = await probes.next();
    row.firstBefore = (ready.at - t) / 1000;
    ready.quit();
    await sleep(1500);
    if (before.exitCode === null) before.kill("SIGKILL");
  }
  if (BEFORE && beforeFirst) await timeBefore();

  let t0 = nowMs();
  const first = spawn(TORVO, probeArgs, { env, stdio: "ignore" });
  const p1 = await probes.next();
  row.first = (p1.at - t0) / 1000;
  await sleep(SETTLE_MS);
  const one = pssMb(first.pid, [p1.pid]);

  t0 = nowMs();
  const handed = spawn(TORVO, probeArgs, { env, stdio: "ignore" });
  const exited = new Promise((r) => handed.on("exit", (code) => r({ code, at: nowMs() })));
  const p2 = await probes.next();
  row.second = (p2.at - t0) / 1000;
  const launch = await exited;
  row.handOver = (launch.at - t0) / 1000;
  row.handOverStatus = launch.code;
  await sleep(SETTLE_MS);
  row.addedPss = pssMb(first.pid, [p1.pid, p2.pid]) - one;

  t0 = nowMs();
  const own = spawn(TORVO, ["--new-process", ...probeArgs], { env, stdio: "ignore" });
  const p3 = await probes.next();
  row.ownProcess = (p3.at - t0) / 1000;
  await sleep(SETTLE_MS);
  row.ownPss = pssMb(own.pid, [p3.pid]);
  row.firstPss = one;

  probes.quitAll();
  await sleep(1500);
  for (const p of [first, own]) if (p.exitCode === null) p.kill("SIGKILL");

  if (BEFORE && !beforeFirst) await timeBefore();
  probes.close();
  return row;
}

const dir = fs.mkdtempSync(path.join(os.tmpdir(), "torvo-second-window-"));
const bus = process.env.DBUS_SESSION_BUS_ADDRESS;
if (!bus) throw new Error("run through bench/second-window, which starts a session bus");
const rows = [];
for (let i = 0; i < ROUNDS; i++) {
  const row = await round(dir, bus, i % 2 === 1);
  rows.push(row);
  console.error(`round ${i + 1}: ${JSON.stringify(row)}`);
}
fs.rmSync(dir, { recursive: true, force: true });
const m = (k) => median(rows.map((r) => r[k]));
console.log(`| measure (median of ${ROUNDS}) | value |`);
console.log("|---|---|");
console.log(`| first window: launch → ready (s) | ${m("first").toFixed(2)} |`);
if (BEFORE) {
  console.log(`| first window of ${path.relative(process.cwd(), BEFORE)}: launch → ready (s) | ${m("firstBefore").toFixed(2)} |`);
  console.log(`| first window, this build / that build (median of per-round ratios) | ${median(rows.map((r) => r.first / r.firstBefore)).toFixed(2)} |`);
}
console.log(`| second window in the running Torvo: launch → ready (s) | ${m("second").toFixed(2)} |`);
console.log(`| second launch: start → exit (s), exit status | ${m("handOver").toFixed(3)}, ${rows.map((r) => r.handOverStatus).join("/")} |`);
console.log(`| window in a process of its own (--new-process): launch → ready (s) | ${m("ownProcess").toFixed(2)} |`);
console.log(`| PSS of the first window's process tree (MB) | ${m("firstPss").toFixed(1)} |`);
console.log(`| added PSS of the second window (MB) | ${m("addedPss").toFixed(1)} |`);
console.log(`| PSS of a window in a process of its own (MB) | ${m("ownPss").toFixed(1)} |`);
