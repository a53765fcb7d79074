// Paste into a pane: clipboard text, clipboard images as a quoted file path, and lists of paths.

import { quotedPathList } from "./quotePath";

/** The host's answer to `read_clipboard`. */
export type ClipboardAnswer = { kind: "text"; text: string } | { kind: "image"; path: string } | { kind: "empty" };

export interface PasteDeps {
  /** `read_clipboard` on the host; rejects when the host cannot read the clipboard. */
  readClipboard(): Promise<ClipboardAnswer>;
  /** The web view's own clipboard text; only a fallback, it answers "" in some web views. */
  readWebClipboard(): Promise<string>;
  /** The widget's paste: line ends become CR, bracketed when the program asked for it. */
  paste(text: string): void;
}

/** Types the quoted paths, separated by one blank; nothing for an empty list. */
export function pastePaths(paths: readonly string[], paste: (text: string) => void, raw?: readonly (string | null)[]): void {
  if (paths.length === 0) return;
  paste(quotedPathList(paths, raw));
}

export async function pasteFromClipboard(deps: PasteDeps): Promise<void> {
  let answer: ClipboardAnswer;
  try {
    answer = await deps.readClipboard();
  } catch {
    // Only a failing host read falls back to the web view's clipboard.
    try {
      const text = await deps.readWebClipboard();
      if (text) deps.paste(text);
    } catch {
      // nothing to paste
    }
    return;
  }
  if (answer?.kind === "image") pastePaths([answer.path], deps.paste);
  else if (answer?.kind === "text" && answer.text) deps.paste(answer.text);
}
