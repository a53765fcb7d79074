// X11 helpers for end-to-end tests: xdotool, xclip, xprop and screen captures on the test display.

import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

function run(tool, args, { input, binary = false } = {}) {
  if (!process.env.DISPLAY) throw new Error(`${tool}: DISPLAY is not set (run through tests/e2e/run.sh)`);
  return execFileSync(tool, args, {
    env: process.env,
    input,
    encoding: binary ? "buffer" : "utf8",
    maxBuffer: 64 << 20,
    stdio: ["pipe", "pipe", "pipe"],
  });
}

/** Runs xdotool with the given arguments; returns its output. */
export function xdotool(...args) {
  return run("xdotool", args).trim();
}

/** The visible windows whose title is exactly `title`. */
export function findWindows(title) {
  try {
    return xdotool("search", "--onlyvisible", "--name", `^${title}$`).split("\n").filter(Boolean);
  } catch {
    return []; // xdotool exits 1 when nothing matches
  }
}

/** Geometry of a window: {x, y, width, height}. */
export function windowGeometry(id) {
  const out = xdotool("getwindowgeometry", "--shell", id);
  const get = (k) => Number(out.match(new RegExp(`^${k}=(-?\\d+)`, "m"))[1]);
  return { x: get("X"), y: get("Y"), width: get("WIDTH"), height: get("HEIGHT") };
}

/** One property of a window as xprop prints it. */
export function xprop(id, property) {
  return run("xprop", ["-id", id, property]).trim();
}

// xclip forks a server that keeps its parent's standard streams: with pipes attached, waiting for
// it would block until the selection changes hands. Its input comes from a file and its streams
// go nowhere.
function serveClipboard(args, file) {
  if (!process.env.DISPLAY) throw new Error("xclip: DISPLAY is not set (run through tests/e2e/run.sh)");
  execFileSync("xclip", ["-selection", "clipboard", ...args, "-in", file], { env: process.env, stdio: "ignore" });
}

/** Puts text on the clipboard; xclip keeps serving it in the background. */
export function setClipboard(text) {
  const file = path.join(os.tmpdir(), `torvo-e2e-clip-${process.pid}.txt`);
  fs.writeFileSync(file, text);
  try {
    serveClipboard([], file);
  } finally {
    fs.rmSync(file, { force: true });
  }
  // xclip's server may take the selection over a moment after its parent returns; a paste read
  // before then would get the previous owner's text.
  for (let i = 0; i < 40 && getClipboard() !== text; i++) execFileSync("sleep", ["0.05"]);
}

/** Puts a PNG file on the clipboard as image/png; xclip keeps serving it in the background. */
export function setClipboardImage(file) {
  serveClipboard(["-t", "image/png"], file);
}

/** Reads the clipboard as text ("" when empty). */
export function getClipboard() {
  return readSelection("clipboard");
}

/** The primary selection's text, or "" when nobody owns it. */
export function getPrimary() {
  return readSelection("primary");
}

function readSelection(name) {
  try {
    return run("xclip", ["-selection", name, "-out"]);
  } catch {
    return "";
  }
}

/** Saves a PNG of a window, or of the whole screen with id "root". */
export function capturePng(id, path) {
  run("import", ["-window", id, path]);
}

/** The pixels of a window (or "root"): {width, height, at(x, y) -> [r, g, b]}. */
export function capturePixels(id) {
  const ppm = run("import", ["-window", id, "-depth", "8", "ppm:-"], { binary: true });
  // Binary PPM: "P6", width, height, max value, each followed by one whitespace byte.
  const fields = [];
  let pos = 0;
  while (fields.length < 4) {
    while (/\s/.test(String.fromCharCode(ppm[pos]))) pos++;
    const start = pos;
    while (!/\s/.test(String.fromCharCode(ppm[pos]))) pos++;
    fields.push(ppm.toString("latin1", start, pos));
  }
  const [magic, width, height] = [fields[0], Number(fields[1]), Number(fields[2])];
  if (magic !== "P6") throw new Error(`unexpected capture format ${magic}`);
  const data = ppm.subarray(pos + 1);
  return {
    width,
    height,
    at(x, y) {
      const i = (y * width + x) * 3;
      return [data[i], data[i + 1], data[i + 2]];
    },
  };
}
