// CPU time of processes and threads from /proc: on a shared machine, CPU seconds say where the
// work goes when wall-clock rates mostly say how busy the neighbours are.

import fs from "node:fs";

const TICKS_PER_SECOND = 100; // USER_HZ, the unit of /proc's utime and stime on Linux

// Fields of a /proc stat line after the command name, which may itself hold spaces and parentheses.
function statFields(file) {
  const text = fs.readFileSync(file, "utf8");
  return text.slice(text.lastIndexOf(")") + 2).split(" ");
}

/** Every process below `pid` (not `pid` itself), with its command name. */
export function descendants(pid) {
  const children = new Map();
  for (const entry of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const ppid = Number(statFields(`/proc/${entry}/stat`)[1]);
      const comm = fs.readFileSync(`/proc/${entry}/comm`, "utf8").trim();
      if (!children.has(ppid)) children.set(ppid, []);
      children.get(ppid).push({ pid: Number(entry), comm });
    } catch {
      // the process ended while we looked
    }
  }
  const out = [];
  const walk = (p) => {
    for (const child of children.get(p) ?? []) {
      out.push(child);
      walk(child.pid);
    }
  };
  walk(pid);
  return out;
}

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
