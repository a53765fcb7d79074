// flood-memory: the web process's memory across one flood in Torvo's first pane, sampled every
// 100 ms from before the flood until some seconds after it, to tell what the flood holds from
// what it merely has not given back yet. Run through bench/flood-memory (it provides the display).
// Usage: node bench/flood-memory.mjs [rounds] [MiB] [seconds after]   (defaults 2, 32 and 10)
// TORVO_BEFORE_BIN adds an earlier build, interleaved round by round.

import { spawn } from "node:child_process";
import fs from "node:fs";
import net from "node:net";
import os from "node:os";
import path from "node:path";

import { descendants } from "../tests/e2e/lib/processes.mjs";
import { sleep } from "../tests/e2e/lib/wait.mjs";
import { writeMixedText } from "./mixed-text.mjs";

const rounds = Number(process.argv[2] ?? 2);
const mib = Number(process.argv[3] ?? 32);
const afterS = Number(process.argv[4] ?? 10);
const BINS = [
  ["Torvo", path.resolve(process.env.TORVO_BIN ?? "build/torvo")],
  ...(process.env.TORVO_BEFORE_BIN ? [["Torvo before", path.resolve(process.env.TORVO_BEFORE_BIN)]] : []),
];
const PROBE = path.resolve(process.env.TORVO_PROBE ?? "build/bench/term-probe");
const SAMPLE_MS = 100;

/** Pss and anonymous memory of one process, in MB. */
function rollup(pid) {
  try {
    const text = fs.readFileSync(`/proc/${pid}/smaps_rollup`, "utf8");
    const kb = (key) => Number(new RegExp(`^${key}:\\s+(\\d+) kB$`, "m").exec(text)?.[1] ?? 0);
    return { pss: kb("Pss") / 1024, anon: kb("Anonymous") / 1024 };
  } catch {
    return { pss: 0, anon: 0 };
  }
}

function webProcess(rootPid) {
  return descendants(rootPid).find((p) => p.comm.startsWith("WebKitWebProc"))?.pid ?? null;
}

/** Waits for the probe in the first pane; resolves with a line-based asker. */
function acceptProbe(server) {
  return new Promise((resolve) => {
    server.once("connection", (socket) => {
      socket.setEncoding("utf8");
      let buffer = "";
      const waiting = [];
      let ready = false;
      socket.on("data", (text) => {
        buffer += text;
        let at;
        while ((at = buffer.indexOf("\n")) >= 0) {
          const line = buffer.slice(0, at);
          buffer = buffer.slice(at + 1);
          if (!ready) {
            ready = true;
            resolve({
              ask: (q) => new Promise((r) => (waiting.push(r), socket.write(q + "\n"))),
              quit: () => socket.end("quit\n"),
            });
          } else waiting.shift()?.(line);
        }
      });
    });
  });
}

async function measure(bin, dir, server, file) {
  const home = fs.mkdtempSync(path.join(dir, "home-"));
  const wrapper = path.join(dir, "probe-shell");
  const env = { ...process.env, HOME: home, XDG_CONFIG_HOME: `${home}/.config`, XDG_DATA_HOME: `${home}/.local/share`,
    XDG_CACHE_HOME: `${home}/.cache`, XDG_STATE_HOME: `${home}/.local/state`, NO_AT_BRIDGE: "1", SHELL: wrapper };
  // SCROLLBACK keeps that many lines of history, to weigh a long scrollback once the flood is over;
  // SETTINGS (a JSON object) sets any other stored setting, to weigh what it costs.
  const settings = { ...JSON.parse(process.env.SETTINGS ?? "{}") };
  if (process.env.SCROLLBACK) settings.scrollback = Number(process.env.SCROLLBACK);
  if (Object.keys(settings).length > 0) {
    fs.mkdirSync(`${home}/.local/share/torvo`, { recursive: true });
    fs.writeFileSync(`${home}/.local/share/torvo/settings.json`, JSON.stringify(settings));
  }
  const probeReady = acceptProbe(server);
  // FLOOD_MEMORY_LOG names a file for the application's stderr (with JSC_logGC=1, the web
  // process's garbage collections).
  const log = process.env.FLOOD_MEMORY_LOG ? fs.openSync(process.env.FLOOD_MEMORY_LOG, "a") : "ignore";
  const child = spawn(bin, [], { env, stdio: ["ignore", "ignore", log] });
  try {
    const probe = await probeReady;
    await sleep(2000);
    const web = webProcess(child.pid);
    const idle = rollup(web);
    let peak = idle;
    let flooding = true;
    const sampler = (async () => {
      while (flooding) {
        const m = rollup(web);
        if (m.pss > peak.pss) peak = m;
        await sleep(SAMPLE_MS);
      }
    })();
    const answer = await probe.ask(`flood ${file}`);
    flooding = false;
    await sampler;
    const atEnd = rollup(web);
    const later = [];
    for (const s of [1, 3, afterS]) {
      await sleep((s - (later.at(-1)?.s ?? 0)) * 1000);
      later.push({ s, ...rollup(web) });
    }
    probe.quit();
    return { idle, peak, atEnd, later, seconds: Number(answer.split(" ")[1]) / 1e9 };
  } finally {
    for (const pid of [child.pid, ...descendants(child.pid).map((p) => p.pid)]) {
      try {
        process.kill(pid, "SIGKILL");
      } catch {
        // gone
      }
    }
    await sleep(500);
  }
}

const f = (x) => x.toFixed(0);

async function main() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "torvo-flood-memory-"));
  const socketPath = path.join(dir, "probe.sock");
  fs.writeFileSync(path.join(dir, "probe-shell"), `#!/bin/sh\nexec '${PROBE}' '${socketPath}'\n`, { mode: 0o755 });
  const server = net.createServer().listen(socketPath);
  const file = path.join(dir, "mixed.txt");
  const bytes = writeMixedText(file, Math.round(mib * 1048576), "flood end");
  const history = (process.env.SCROLLBACK ? `, scrollback ${process.env.SCROLLBACK} lines` : "") + (process.env.SETTINGS ? `, settings ${process.env.SETTINGS}` : "");
  console.log(`flood-memory: ${(bytes / 1048576).toFixed(1)} MiB${history}, load average ${os.loadavg().map((x) => x.toFixed(2)).join(", ")}`);
  console.log("| build | round | flood (s) | web idle PSS | peak (anon) | at the end | +1 s | +3 s | " + `+${afterS} s |`);
  console.log("|---|---|---|---|---|---|---|---|---|");
  try {
    for (let round = 1; round <= rounds; round++) {
      for (const [name, bin] of round % 2 ? BINS : [...BINS].reverse()) {
        const r = await measure(bin, dir, server, file);
        const d = (m) => `+${f(m.pss - r.idle.pss)}`;
        console.log(
          `| ${name} | ${round} | ${r.seconds.toFixed(1)} | ${f(r.idle.pss)} MB (anon ${f(r.idle.anon)}) | ${d(r.peak)} (+${f(r.peak.anon - r.idle.anon)}) | ` +
            `${d(r.atEnd)} | ${r.later.map(d).join(" | ")} |`,
        );
      }
    }
  } finally {
    server.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

main().catch((e) => {
  console.error(`flood-memory: ${e.message}`);
  process.exit(1);
});
