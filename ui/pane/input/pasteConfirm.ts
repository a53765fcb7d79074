// The question shown before a paste into a program that would run each line as it arrives.

import { askQuestion } from "../askQuestion";
import { previewLines } from "./pasteFilter";

/** Resolves true when the user chose "Paste"; see askQuestion for the keys. */
export function askMultiLinePaste(text: string, doc: Document = document): Promise<boolean> {
  const { lines, more } = previewLines(text);
  const total = lines.length + more;
  return askQuestion(
    {
      className: "torvo-paste-confirm",
      title: `Paste ${total} ${total === 1 ? "line" : "lines"}?`,
      text: "The program in this pane did not ask for pasted text, so each line may run as a command as it arrives.",
      preview: lines.join("\n") + (more > 0 ? `\n… ${more} more` : ""),
      confirmLabel: "Paste",
    },
    doc,
  );
}
