// CPU time of processes and threads from /proc: on a shared machine, CPU seconds say where the
// work goes when wall-clock rates mostly say how busy the neighbours are.

import fs from "node:fs";

import { statFields } from "../tests/e2e/lib/processes.mjs";

export { descendants } from "../tests/e2e/lib/processes.mjs";

const TICKS_PER_SECOND = 100; // USER_HZ, the unit of /proc's utime and stime on Linux

/** User plus system CPU seconds of a whole process, or of one of its threads; null once gone. */
export function cpuSeconds(pid, tid = null) {
  try {
    const f = statFields(tid === null ? `/proc/${pid}/stat` : `/proc/${pid}/task/${tid}/stat`);
    // utime and stime are fields 14 and 15 of the line, 12 and 13 after the command name.
    return (Number(f[11]) + Number(f[12])) / TICKS_PER_SECOND;
  } catch {
    return null;
  }
}

/** CPU milliseconds the scheduler has run one thread (its schedstat, in ns): exact, unlike ticks. */
export function schedMs(pid, tid = pid) {
  try {
    return Number(fs.readFileSync(`/proc/${pid}/task/${tid}/schedstat`, "utf8").split(" ")[0]) / 1e6;
  } catch {
    return null;
  }
}

/** CPU milliseconds of all of a process's threads so far (threads that ended are not counted). */
export function processSchedMs(pid) {
  try {
    return fs.readdirSync(`/proc/${pid}/task`).reduce((sum, tid) => sum + (schedMs(pid, tid) ?? 0), 0);
  } catch {
    return null;
  }
}
