// Real drag and drop from another X client: a small GTK drag source and pointer drags with xdotool.

import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

import { repoRoot } from "./app.mjs";
import { xdotool } from "./x11.mjs";
import { sleep } from "./wait.mjs";

/** Builds the drag-source helper once per run. */
export function dragSourceBinary() {
  const out = path.join(os.tmpdir(), `torvo-e2e-drag-source-${process.pid}`);
  if (!fs.existsSync(out)) {
    const flags = execFileSync("pkg-config", ["--cflags", "--libs", "gtk+-3.0"], { encoding: "utf8" }).trim().split(/\s+/);
    execFileSync("cc", ["-o", out, path.join(repoRoot, "tests/e2e/helpers/drag_source.c"), ...flags]);
    process.on("exit", () => fs.rmSync(out, { force: true }));
  }
  return out;
}

/** Presses at the first point, moves in small steps through the others, releases at the last. */
export async function drag(...points) {
  xdotool("mousemove", String(points[0].x), String(points[0].y));
  await sleep(150);
  xdotool("mousedown", "1");
  await sleep(150);
  for (let p = 1; p < points.length; p++) {
    const [a, b] = [points[p - 1], points[p]];
    for (let i = 1; i <= 20; i++) {
      xdotool("mousemove", String(Math.round(a.x + ((b.x - a.x) * i) / 20)), String(Math.round(a.y + ((b.y - a.y) * i) / 20)));
      await sleep(40);
    }
    await sleep(300);
  }
  xdotool("mouseup", "1");
}
