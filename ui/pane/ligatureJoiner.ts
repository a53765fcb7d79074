// Joins the cells of common programming ligatures ("->", "=>", "!=", ...) so the browser can
// shape them as one glyph. The widget calls a joiner for every row it draws, so during a flood
// it runs for every row of every frame: it looks at one character per cell and tries the
// sequences only where one can start.

/** The sequences a programming font usually draws as one glyph (Iosevka's "calt" set). */
export const LIGATURES: readonly string[] = [
  "<--", "<---", "<<-", "<-", "->", "->>", "-->", "--->",
  "<==", "<===", "<<=", "<=", "=>", "=>>", "==>", "===>", ">=", ">>=",
  "<->", "<-->", "<--->", "<---->", "<=>", "<==>", "<===>", "<====>", "::", ":::",
  "<~~", "</", "</>", "/>", "~~>", "==", "!=", "/=", "~=", "<>", "===", "!==", "!===",
  "<:", ":=", "*=", "*+", "<*", "<*>", "*>", "<|", "<|>", "|>", "+*", "=*", "=:", ":>",
  "/*", "*/", "+++", "<!--", "<!---",
];

/** Sequences by their first character, longest first, so the first match is the longest. */
function byFirstChar(list: readonly string[]): Map<string, string[]> {
  const map = new Map<string, string[]>();
  for (const s of list) {
    const bucket = map.get(s[0]) ?? [];
    bucket.push(s);
    map.set(s[0], bucket);
  }
  for (const bucket of map.values()) bucket.sort((a, b) => b.length - a.length);
  return map;
}

/** A joiner for `list`: the [start, end) ranges of the longest sequences, left to right. */
export function ligatureJoiner(list: readonly string[] = LIGATURES): (text: string) => [number, number][] {
  const starts = byFirstChar(list);
  return (text) => {
    const ranges: [number, number][] = [];
    for (let i = 0; i < text.length - 1; i++) {
      const bucket = starts.get(text[i]);
      if (!bucket) continue;
      for (const s of bucket) {
        if (text.startsWith(s, i)) {
          ranges.push([i, i + s.length]);
          i += s.length - 1;
          break;
        }
      }
    }
    return ranges;
  };
}
