// typing-rate: characters per second from `xdotool type` to the program in the first pane, for
// Torvo and xfce4-terminal, interleaved. Each terminal runs bench/type_sink.py, which reads the
// terminal raw and notes when every read arrived. Run through bench/typing-rate (it provides the
// display). Usage: node bench/typing-rate.mjs [rounds] [chars]   (defaults 3 and 1000)
// TORVO_BEFORE_BIN adds an earlier Torvo build to the same run, as "before".

import { spawn, execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

import { sleep } from "../tests/e2e/lib/wait.mjs";
import { freshEnv, hasCommand, median, stopTree } from "./terminalRuns.mjs";

const rounds = Number(process.argv[2] ?? 3);
const chars = Number(process.argv[3] ?? 1000);
if (!Number.isInteger(rounds) || rounds < 1 || !Number.isInteger(chars) || chars < 1) {
  console.error("usage: typing-rate [rounds >= 1] [chars >= 1]");
  process.exit(2);
}
const SINK = path.resolve("bench/type_sink.py");
const TORVO = path.resolve(process.env.TORVO_BIN ?? "build/torvo");
const BEFORE = process.env.TORVO_BEFORE_BIN ? path.resolve(process.env.TORVO_BEFORE_BIN) : null;
// Letters and blanks only: every one a single key without Shift on any layout xdotool picks.
const TEXT = Array.from({ length: chars }, (_, i) => (i % 7 === 6 ? " " : String.fromCharCode(97 + (i % 26)))).join("");

const xdotool = (...args) => execFileSync("xdotool", args, { encoding: "utf8" }).trim();
/** The terminals measured; each launches a given program in its first pane. */
function terminals() {
  // Torvo runs $SHELL -l in its first pane; pointing SHELL at the wrapper makes that the sink.
  const torvo = (key, name, bin) => ({ key, name, window: ["--name", "^Torvo$"], launch: (dir, program) => spawn(bin, [], { env: freshEnv(dir, { SHELL: program }), stdio: "ignore" }) });
  const list = [torvo("torvo", "Torvo", TORVO)];
  if (BEFORE) list.push(torvo("before", "Torvo before", BEFORE));
  if (hasCommand("xfce4-terminal")) {
    list.push({
      key: "xfce",
      name: "xfce4-terminal",
      window: ["--class", "xfce4-terminal"],
      launch: (dir, program) => spawn("xfce4-terminal", ["--disable-server", "-x", program], { env: freshEnv(dir), stdio: "ignore" }),
    });
  }
  return list;
}

async function waitForFile(file, limitMs) {
  const end = Date.now() + limitMs;
  while (!fs.existsSync(file)) {
    if (Date.now() > end) return false;
    await sleep(50);
  }
  return true;
}

/** One launch: type the text once the sink is ready; chars/s from the first key to the last byte read. */
async function measure(t, dir, round) {
  const out = path.join(dir, `${t.key}-${round}.json`);
  const program = path.join(dir, `sink-${t.key}-${round}`);
  fs.writeFileSync(program, `#!/bin/sh\nexec /usr/bin/python3 '${SINK}' '${out}' ${chars}\n`, { mode: 0o755 });
  const child = t.launch(dir, program);
  try {
    if (!(await waitForFile(out + ".ready", 60000))) return { error: "the sink never started" };
    const id = xdotool("search", "--sync", "--onlyvisible", ...t.window).split("\n")[0];
    xdotool("windowactivate", "--sync", id);
    // Torvo starts the first pane's program before its page is up; keys sent before the page
    // has focused the terminal would be lost to no terminal at all. SETTLE_MS overrides.
    await sleep(Number(process.env.SETTLE_MS ?? 3000));
    const start = Date.now();
    xdotool("type", "--delay", "0", TEXT);
    const typed = Date.now();
    if (!(await waitForFile(out, 60000))) {
      const partial = fs.existsSync(out + ".partial") ? fs.readFileSync(out + ".partial", "latin1") : "";
      return { error: `${partial.length} of ${chars} characters arrived`, start: JSON.stringify(partial.slice(0, 40)) };
    }
    await sleep(100);
    const result = JSON.parse(fs.readFileSync(out, "utf8"));
    const last = result.reads.at(-1)[0];
    return {
      rate: chars / ((last - start) / 1000),
      typingMs: typed - start,
      lagMs: last - typed,
      reads: result.reads.length,
      exact: result.text === TEXT,
    };
  } finally {
    await stopTree(child);
  }
}

async function main() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "torvo-typing-"));
  const list = terminals();
  const results = Object.fromEntries(list.map((t) => [t.key, []]));
  for (let r = 0; r < rounds; r++) {
    // The order rotates every round, so no terminal always runs first.
    const order = list.map((_, i) => list[(i + r) % list.length]);
    for (const t of order) {
      const m = await measure(t, dir, r);
      results[t.key].push(m);
      console.error(`round ${r + 1} ${t.name}: ${JSON.stringify(m)}`);
    }
  }
  console.log(`\n${chars} characters from xdotool type --delay 0, ${rounds} rounds, medians\n`);
  console.log("| terminal | chars/s | typing (ms) | lag after the last key (ms) | reads by the program | exact |");
  console.log("|---|---|---|---|---|---|");
  for (const t of list) {
    const ok = results[t.key].filter((m) => !m.error);
    const f = (k, d = 0) => (ok.length ? median(ok.map((m) => m[k])).toFixed(d) : "n/a");
    console.log(`| ${t.name} | ${f("rate")} | ${f("typingMs")} | ${f("lagMs")} | ${f("reads")} | ${ok.length ? ok.every((m) => m.exact) : "n/a"} |`);
  }
  fs.rmSync(dir, { recursive: true, force: true });
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
