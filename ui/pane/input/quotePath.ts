// How a file path is typed into a shell so that the shell reads it back as one literal word.

// White space or any character a shell would treat specially somewhere in a word ("=" starts
// zsh's expansion of a command name into its path).
const NEEDS_QUOTES = /[\s"'()&^%$#@!`;,|<>\\*?[\]{}~=]/;
// Inside double quotes only these keep a meaning; a backslash takes it away.
const ESCAPED_IN_QUOTES = /["\\$`]/g;

/**
 * A path that needs it goes in double quotes with `"`, `\`, `$` and backquote escaped.
 * Interactive bash and zsh still expand "!" inside double quotes (history), and a
 * backslash there would stay in the word, so each "!" steps out into single quotes.
 */
export function quotePath(path: string): string {
  if (!NEEDS_QUOTES.test(path)) return path;
  const inside = path.replace(ESCAPED_IN_QUOTES, "\\$&").replace(/!/g, `"'!'"`);
  return `"${inside}"`;
}

/** Paths as one line of shell words, or "" for none. */
export function quotedPathList(paths: readonly string[]): string {
  return paths.map(quotePath).join(" ");
}
