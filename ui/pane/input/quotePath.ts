// How a file path is typed into a shell so that the shell reads it back as one literal word.

// White space or any character a shell would treat specially somewhere in a word ("=" starts
// zsh's expansion of a command name into its path).
const NEEDS_QUOTES = /[\s"'()&^%$#@!`;,|<>\\*?[\]{}~=]/;
// Inside double quotes only these keep a meaning; a backslash takes it away.
const ESCAPED_IN_QUOTES = /["\\$`]/g;
// Characters that would act as keys when typed (C0 but tab and line feed, DEL, C1): such a
// name can only be typed as escapes.
const UNTYPABLE = /[\x00-\x08\x0B-\x1F\x7F-\x9F]/;

/**
 * A path that needs it goes in double quotes with `"`, `\`, `$` and backquote escaped.
 * Interactive bash and zsh still expand "!" inside double quotes (history), and a
 * backslash there would stay in the word, so each "!" steps out into single quotes.
 * A path holding control characters, or whose bytes are not UTF-8 (`bytes` is then its
 * exact bytes), is typed in bash's and zsh's `$'…'` form, where escapes stand for bytes.
 */
export function quotePath(path: string, bytes?: Uint8Array): string {
  if (bytes) return escapedBytes(bytes);
  if (UNTYPABLE.test(path)) return escapedBytes(new TextEncoder().encode(path));
  if (!NEEDS_QUOTES.test(path)) return path;
  const inside = path.replace(ESCAPED_IN_QUOTES, "\\$&").replace(/!/g, `"'!'"`);
  return `"${inside}"`;
}

/** `$'…'` with printable ASCII as it is and every other byte (and `\`, `'`, `!`) as `\xHH`. */
export function escapedBytes(bytes: Uint8Array): string {
  let out = "$'";
  for (const b of bytes) {
    const plain = b >= 0x20 && b <= 0x7e && b !== 0x5c && b !== 0x27 && b !== 0x21;
    out += plain ? String.fromCharCode(b) : "\\x" + b.toString(16).padStart(2, "0");
  }
  return out + "'";
}

/** The bytes of a hex string as the host sends them for names that are not UTF-8; null if malformed. */
export function bytesFromHex(hex: string): Uint8Array | null {
  if (hex.length % 2 !== 0 || !/^[0-9a-f]*$/i.test(hex)) return null;
  const out = new Uint8Array(hex.length / 2);
  for (let i = 0; i < out.length; i++) out[i] = parseInt(hex.slice(2 * i, 2 * i + 2), 16);
  return out;
}

/** Paths as one line of shell words, or "" for none; `raw[i]` holds the hex bytes of a non-UTF-8 name. */
export function quotedPathList(paths: readonly string[], raw?: readonly (string | null | undefined)[]): string {
  return paths
    .map((p, i) => {
      const hex = raw?.[i];
      const bytes = typeof hex === "string" && hex !== "" ? bytesFromHex(hex) : null;
      return quotePath(p, bytes ?? undefined);
    })
    .join(" ");
}
