// The CSS font-family list handed to the terminal widget for a chosen font.

/**
 * The chosen name first, then the bundled fonts and common monospace fonts. The name goes in
 * as typed; bundled faces come right after it so that a missing font still draws the same
 * way offline.
 */
export function fontFamilyStack(fontFamily: string): string {
  return [
    `"${fontFamily}"`,
    '"JetBrains Mono"',
    '"Cascadia Mono"',
    '"Fira Code"',
    "Menlo",
    "Consolas",
    "monospace",
  ].join(", ");
}
