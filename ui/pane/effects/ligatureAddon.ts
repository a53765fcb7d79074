// The ligature add-on: joins the cells of common programming ligatures ("->", "=>", "!=", ...)
// so the browser shapes each as one glyph. A web view cannot read the font's own ligature table,
// so the sequences are a fixed list. The widget calls the joiner for every row it draws, so it
// looks at one character per cell and tries the sequences only where one can start.

import type { ITerminalAddon, Terminal } from "@xterm/xterm";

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

/** Joins the sequences in a widget and lets its font draw them as one glyph ("calt"). */
export class LigatureAddon implements ITerminalAddon {
  private term: Terminal | null = null;
  private joiner: number | null = null;

  activate(term: Terminal): void {
    if (!term.element) throw new Error("the ligature add-on needs an opened widget");
    this.term = term;
    this.joiner = term.registerCharacterJoiner(ligatureJoiner());
    term.element.style.fontFeatureSettings = '"calt" on';
  }

  dispose(): void {
    if (this.term && this.joiner !== null) this.term.deregisterCharacterJoiner(this.joiner);
    if (this.term?.element) this.term.element.style.fontFeatureSettings = "";
    this.joiner = null;
    this.term = null;
  }
}
