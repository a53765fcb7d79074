// The CSS font-family list handed to the terminal widget for a chosen font.

/**
 * A font name as one quoted CSS string: whatever the stored name holds, it can only ever name a
 * font. Quotes and backslashes are escaped, and controls and angle brackets go as hex escapes
 * (the widget writes the list into style sheets).
 */
export function cssFontName(name: string): string {
  const escaped = name.replace(/[\\"]|[\u0000-\u001f\u007f<>]/g, (c) =>
    c === "\\" || c === '"' ? "\\" + c : c === "\u0000" ? "" : "\\" + c.charCodeAt(0).toString(16) + " ",
  );
  return `"${escaped}"`;
}

/**
 * The chosen name first, then the bundled fonts and common monospace fonts. Bundled faces come
 * right after it so that a missing font still draws the same way offline.
 */
export function fontFamilyStack(fontFamily: string): string {
  return [
    cssFontName(fontFamily),
    '"JetBrains Mono"',
    '"Cascadia Mono"',
    '"Fira Code"',
    "Menlo",
    "Consolas",
    "monospace",
  ].join(", ");
}
