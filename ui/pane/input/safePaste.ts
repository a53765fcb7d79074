// Every paste into a pane passes here: filtered, and confirmed first when lines would run one by one.

import { filterPaste, runsLines } from "./pasteFilter";

export interface SafePasteDeps {
  /** Whether the running program asked for bracketed paste (then lines arrive as one paste). */
  bracketed(): boolean;
  /** The setting: ask before a multi-line paste into a program without bracketed paste. */
  confirmMultiLine(): boolean;
  /** Shows the question; resolves true when the user chose to paste. */
  ask(text: string): Promise<boolean>;
  /** The widget's paste operation. */
  paste(text: string): void;
  isDisposed(): boolean;
}

/** Resolves true when the text (filtered) was handed to the widget. */
export async function pasteSafely(text: string, deps: SafePasteDeps): Promise<boolean> {
  const clean = filterPaste(text);
  if (clean === "" || deps.isDisposed()) return false;
  if (runsLines(clean) && !deps.bracketed() && deps.confirmMultiLine()) {
    const yes = await deps.ask(clean).catch(() => false);
    // The question may outlive the pane, and the program may have changed meanwhile: the
    // user agreed to this text for this pane, so only a closed pane stops it.
    if (!yes || deps.isDisposed()) return false;
  }
  deps.paste(clean);
  return true;
}
