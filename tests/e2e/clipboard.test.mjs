// The clipboard through the real host: images become PNG files in the private paste directory,
// text round-trips with the system clipboard, and this run's files go when the window closes.

import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";

import { appTest } from "./lib/app.mjs";
import { getClipboard, setClipboard as setClipboardText, setClipboardImage } from "./lib/x11.mjs";
import { sleep } from "./lib/wait.mjs";

/** A gradient PNG of the given size, written with ImageMagick. */
function makePng(dir, width, height) {
  const file = path.join(dir, `source-${width}x${height}.png`);
  execFileSync("convert", ["-size", `${width}x${height}`, "gradient:#ff0000-#0000ff", `PNG24:${file}`]);
  return file;
}

/** Raw 8-bit RGBA pixels of an image file. */
function rgba(file) {
  return execFileSync("convert", [file, "-depth", "8", "rgba:-"], { maxBuffer: 64 << 20 });
}

/** Width and height from a PNG's header, checking the signature on the way. */
function pngSize(file) {
  const bytes = fs.readFileSync(file);
  assert.equal(bytes.subarray(0, 8).toString("hex"), "89504e470d0a1a0a", `${file} is not a PNG`);
  assert.equal(bytes.subarray(12, 16).toString("latin1"), "IHDR");
  return [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
}

/** Asks until the clipboard answers something other than `not` (xclip needs a moment to own it). */
async function readClipboardUntil(app, predicate, timeoutMs = 5000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const answer = await app.invoke("read_clipboard");
    if (predicate(answer) || Date.now() > deadline) return answer;
    await sleep(100);
  }
}

const isImage = (a) => a.ok && a.value.kind === "image";

/** Whether a process still runs (a zombie waiting for its parent counts as ended). */
function running(pid) {
  try {
    return !/^\d+ \(.*\) Z/.test(fs.readFileSync(`/proc/${pid}/stat`, "latin1"));
  } catch {
    return false;
  }
}

appTest("an image on the clipboard is answered as a fresh PNG file of the same size, each time", async (app) => {
  await app.ready();
  const source = makePng(app.dirs.root, 37, 23);
  setClipboardImage(source);

  const first = await readClipboardUntil(app, isImage);
  assert.ok(isImage(first), `expected an image, got ${JSON.stringify(first)}`);
  const second = await app.invoke("read_clipboard");
  assert.ok(isImage(second));

  const pasteDir = path.join(app.dirs.tmp, "torvo-paste");
  for (const file of [first.value.path, second.value.path]) {
    assert.equal(path.dirname(file), pasteDir);
    assert.match(path.basename(file), /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}\.png$/);
    assert.deepEqual(pngSize(file), [37, 23]);
    assert.ok(rgba(file).equals(rgba(source)), `${file} does not hold the clipboard's pixels`);
  }
  assert.notEqual(first.value.path, second.value.path, "the same image pasted twice gives two files");
  assert.equal(fs.statSync(pasteDir).mode & 0o777, 0o700, "the paste directory is private");
});

appTest("text round-trips through write_clipboard and read_clipboard; an empty clipboard is empty", async (app) => {
  await app.ready();
  const text = "echo 'héllo wörld' ✓ | tr a-z A-Z\nsecond line";
  assert.deepEqual(await app.invoke("write_clipboard", { text }), { ok: true, value: null });
  assert.deepEqual(await app.invoke("read_clipboard"), { ok: true, value: { kind: "text", text } });
  assert.equal(getClipboard(), text, "other applications see the copied text");

  setClipboardText("from another application");
  const outside = await readClipboardUntil(app, (a) => a.ok && a.value.kind === "text" && a.value.text !== text);
  assert.deepEqual(outside, { ok: true, value: { kind: "text", text: "from another application" } });

  setClipboardText("");
  const empty = await readClipboardUntil(app, (a) => a.ok && a.value.kind === "empty");
  assert.deepEqual(empty, { ok: true, value: { kind: "empty" } });
  assert.ok(!fs.existsSync(path.join(app.dirs.tmp, "torvo-paste")) ||
            fs.readdirSync(path.join(app.dirs.tmp, "torvo-paste")).length === 0, "text pastes write no files");
});

// Closing the window, and the signals a session manager, a closed terminal or Ctrl+C in the
// launching terminal send, end alike.
for (const end of ["closing the window", "SIGTERM", "SIGHUP", "SIGINT"]) appTest(`${end} deletes this run's paste files and nothing else`, async (app) => {
  await app.ready();
  // A file from an earlier run, younger than a day: neither the start-up sweep nor the exit touch it.
  const pasteDir = path.join(app.dirs.tmp, "torvo-paste");
  fs.mkdirSync(pasteDir, { recursive: true, mode: 0o700 });
  const earlier = path.join(pasteDir, "00000000-0000-4000-8000-000000000000.png");
  fs.writeFileSync(earlier, "earlier run");
  fs.mkdirSync(path.join(pasteDir, "a-subdirectory"));

  setClipboardImage(makePng(app.dirs.root, 8, 8));
  const pasted = await readClipboardUntil(app, isImage);
  assert.ok(isImage(pasted), JSON.stringify(pasted));
  const saved = await app.invoke("save_pasted_image", { bytes: [1, 2, 3, 4], ext: "JPG" });
  assert.ok(saved.ok, JSON.stringify(saved));
  assert.match(saved.value, /\.jpg$/);
  assert.deepEqual([...fs.readFileSync(saved.value)], [1, 2, 3, 4]);

  // Closing the only window ends the application through its exit clean-up.
  const [torvo] = execFileSync("pgrep", ["-P", String(app.driverProcess.pid), "-x", "torvo"], { encoding: "utf8" })
    .split("\n").filter(Boolean);
  assert.ok(torvo, "the application process was not found");
  if (end === "closing the window") await app.driver.close();
  else process.kill(Number(torvo), end);
  const deadline = Date.now() + 15000;
  while (running(torvo) && Date.now() < deadline) await sleep(100);
  assert.ok(!running(torvo), `the application did not exit on ${end}`);

  assert.ok(!fs.existsSync(pasted.value.path), "the pasted image survived the exit");
  assert.ok(!fs.existsSync(saved.value), "the saved image survived the exit");
  assert.ok(fs.existsSync(earlier), "an earlier run's file was deleted");
  assert.ok(fs.statSync(path.join(pasteDir, "a-subdirectory")).isDirectory());
});

appTest("clipboard text that is not valid UTF-8 reads with U+FFFD in place of each bad byte, NULs dropped", async (app) => {
  await app.ready();
  setClipboardText(Buffer.from([0x63, 0x61, 0x66, 0xe9, 0x00, 0x21, 0x0a, 0x6f, 0x6b, 0xff]));
  const answer = await readClipboardUntil(app, (a) => a.ok && a.value.kind === "text");
  assert.deepEqual(answer, { ok: true, value: { kind: "text", text: "caf\uFFFD!\nok\uFFFD" } });
});
