// What the benchmarks that launch terminals share: a private home per launch, ending a launch's
// whole process tree, medians, and whether a peer is installed.

import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";

import { descendants } from "../tests/e2e/lib/processes.mjs";
import { sleep } from "../tests/e2e/lib/wait.mjs";

/** The median of the finite numbers among `xs`, or null when there are none. */
export const median = (xs) => {
  const s = xs.filter((x) => x !== null && x !== undefined && Number.isFinite(x)).sort((a, b) => a - b);
  if (!s.length) return null;
  const m = s.length >> 1;
  return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2;
};

/** A process's command name, or null once it is gone. */
export function readComm(pid) {
  try {
    return fs.readFileSync(`/proc/${pid}/comm`, "utf8").trim();
  } catch {
    return null;
  }
}

/** A private home for one launch, so no terminal reads a config or a session of another run. */
export function freshEnv(dir, extra = {}) {
  const home = fs.mkdtempSync(path.join(dir, "home-"));
  return {
    ...process.env,
    HOME: home,
    XDG_CONFIG_HOME: path.join(home, ".config"),
    XDG_DATA_HOME: path.join(home, ".local/share"),
    XDG_CACHE_HOME: path.join(home, ".cache"),
    XDG_STATE_HOME: path.join(home, ".local/state"),
    NO_AT_BRIDGE: "1",
    ...extra,
  };
}

/** Ends a launched terminal and everything it started: asked first, then killed. */
export async function stopTree(child) {
  const pids = [child.pid, ...descendants(child.pid).map((p) => p.pid)];
  for (const sig of ["SIGTERM", "SIGKILL"]) {
    for (const pid of pids) {
      try {
        process.kill(pid, sig);
      } catch {
        // gone
      }
    }
    for (let i = 0; i < 30 && pids.some((p) => readComm(p) !== null); i++) await sleep(100);
  }
}

export function hasCommand(name) {
  try {
    execFileSync("sh", ["-c", `command -v ${name}`], { stdio: "ignore" });
    return true;
  } catch {
    return false;
  }
}
