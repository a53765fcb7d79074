// A file of mixed terminal text, and its content cut the way the host delivers it to a pane.

import fs from "node:fs";

// ASCII words, accented Latin, Greek, CJK, emoji, box drawing, tabs and colour codes: what a
// build log, a listing or a source file with comments looks like to a terminal.
const PIECES = [
  "the", "quick", "brown", "fox", "jumps", "over", "lazy", "dog", "src/pty/reader.cpp:42:",
  "error:", "warning:", "note:", "café", "naïve", "über", "Straße", "λόγος", "Ωμέγα", "漢字", "テスト",
  "한국어", "😀", "🚀", "✓", "│", "├──", "└──", "\t", "\x1b[31m", "\x1b[1;32m", "\x1b[38;5;208m",
  "\x1b[0m", "0x7ffe", "[INFO]", "1234567", '{"key": [1, 2, 3]}', "return", "const", "=>", "//",
];

/** The largest text the host puts into one output event (the emitter's batch limit). */
export const HOST_EVENT_BYTES = 512 * 1024;

// A small seeded generator, so every run writes the same file.
function mulberry32(seed) {
  return () => {
    seed = (seed + 0x6d2b79f5) | 0;
    let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

/**
 * Writes about `bytes` bytes of mixed lines to `file`, ending with the line `marker` after a
 * colour reset, so the marker shows as plain text. Returns the file's exact size.
 */
export function writeMixedText(file, bytes, marker) {
  const random = mulberry32(20240611);
  const pick = () => PIECES[Math.floor(random() * PIECES.length)];
  const parts = [];
  let size = 0;
  const tail = `\x1b[0m\n${marker}\n`;
  while (size + Buffer.byteLength(tail) < bytes) {
    const words = 4 + Math.floor(random() * 15);
    let line = "";
    for (let i = 0; i < words; i++) line += pick() + " ";
    line += "\n";
    parts.push(line);
    size += Buffer.byteLength(line);
  }
  parts.push(tail);
  fs.writeFileSync(file, parts.join(""));
  return fs.statSync(file).size;
}

/**
 * The file as a terminal receives it through a pseudo-terminal (each "\n" becomes "\r\n"),
 * cut into strings of at most `limit` UTF-8 bytes without splitting a character.
 */
export function terminalChunks(file, limit = HOST_EVENT_BYTES) {
  const raw = fs.readFileSync(file);
  const text = Buffer.from(raw.toString("utf8").replace(/\n/g, "\r\n"), "utf8");
  const chunks = [];
  let start = 0;
  while (start < text.length) {
    let end = Math.min(start + limit, text.length);
    // Back off continuation bytes (10xxxxxx) so the cut falls before a character's first byte.
    while (end < text.length && (text[end] & 0xc0) === 0x80) end--;
    chunks.push(text.toString("utf8", start, end));
    start = end;
  }
  return chunks;
}
