// What pasted text may carry into a terminal: no paste markers, no control characters but tab and line ends.

/** The bracketed-paste start and end markers, in their 7-bit and 8-bit forms. */
const PASTE_MARKERS = /(?:\x1B\[|\x9B)20[01]~/g;
/** C0 controls except tab, line feed and carriage return; DEL; the C1 controls. */
const UNSAFE_CONTROLS = /[\x00-\x08\x0B\x0C\x0E-\x1F\x7F-\x9F]/g;

/**
 * Pasted text as it may reach a program. An end marker inside the text would end a bracketed
 * paste early and turn the rest into typed commands; ESC, ^C, DEL and their kind would act
 * as keys. Removing whole markers first keeps their printable tails out of the result; once
 * every ESC and CSI is gone no marker can form again.
 */
export function filterPaste(text: string): string {
  return text.replace(PASTE_MARKERS, "").replace(UNSAFE_CONTROLS, "");
}

/**
 * Whether a program reading the text as typed would run a line of it as it arrives: any line
 * end counts, one at the very end included ("ls\n" runs ls).
 */
export function runsLines(text: string): boolean {
  return /[\r\n]/.test(text);
}

/** The first lines of a paste, for showing before it is sent. */
export function previewLines(text: string, max = 5, maxChars = 120): { lines: string[]; more: number } {
  const all = text.split(/\r\n|\r|\n/);
  while (all.length > 1 && all[all.length - 1] === "") all.pop();
  const lines = all.slice(0, max).map((l) => (l.length > maxChars ? l.slice(0, maxChars) + "…" : l));
  return { lines, more: all.length - lines.length };
}
