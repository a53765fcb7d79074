// Finds web addresses in a line of terminal text. Parentheses that balance belong to the address
// (`…/Foo_(bar)`); trailing punctuation that ends a sentence, or a ")" that closes a parenthesis
// opened before the address, does not.

export interface FoundUrl {
  /** Index of the first character in the text. */
  start: number;
  /** The address as it will be opened. */
  url: string;
}

// A scheme we open from plain text, then a run of characters that may appear in an address.
const CANDIDATE = /\b(?:https?:\/\/|mailto:)[^\s"'<>`{}|\\^]+/gi;
const TRAILING = /[.,;:!?'"*]$/;

/** The end of `candidate` once unbalanced closers and sentence punctuation are cut off. */
function trimmed(candidate: string): string {
  let url = candidate;
  for (;;) {
    if (TRAILING.test(url)) {
      url = url.slice(0, -1);
      continue;
    }
    const last = url[url.length - 1];
    const pair = last === ")" ? "(" : last === "]" ? "[" : null;
    if (pair && count(url, pair) < count(url, last)) {
      url = url.slice(0, -1);
      continue;
    }
    return url;
  }
}

function count(s: string, c: string): number {
  let n = 0;
  for (const ch of s) if (ch === c) n++;
  return n;
}

/** Every address in `text`, in order. */
export function findUrls(text: string): FoundUrl[] {
  const found: FoundUrl[] = [];
  for (const m of text.matchAll(CANDIDATE)) {
    const url = trimmed(m[0]);
    // A scheme with nothing after it is no address.
    if (/^[a-z]+:(\/\/)?$/i.test(url)) continue;
    found.push({ start: m.index ?? 0, url });
  }
  return found;
}
