// The question shown before a multi-line paste into a program that would run each line as it arrives.

import { previewLines } from "./pasteFilter";

let open: Promise<boolean> | null = null;

/**
 * Shows the dialog in the application's own style and resolves with the choice: Enter or
 * "Paste" pastes, Escape, "Cancel" or a click beside the dialog does not. While one question
 * is open, further pastes are refused rather than stacked.
 */
export function askMultiLinePaste(text: string, doc: Document = document): Promise<boolean> {
  if (open) return Promise.resolve(false);
  const { lines, more } = previewLines(text);
  const total = lines.length + more;
  open = new Promise<boolean>((resolve) => {
    const layer = el(doc, "div", "torvo-dialog-layer torvo-paste-confirm");
    const box = el(doc, "div", "torvo-dialog torvo-anim-pop");
    box.setAttribute("role", "alertdialog");
    box.setAttribute("aria-modal", "true");
    const title = el(doc, "div", "torvo-dialog-title", `Paste ${total} lines?`);
    const message = el(
      doc,
      "div",
      "torvo-dialog-text",
      "The program in this pane did not ask for pasted text, so each line may run as a command as it arrives.",
    );
    const preview = el(doc, "pre", "torvo-paste-preview", lines.join("\n") + (more > 0 ? `\n… ${more} more` : ""));
    const buttons = el(doc, "div", "torvo-dialog-buttons");
    const cancel = el(doc, "button", "torvo-dialog-cancel", "Cancel") as HTMLButtonElement;
    const confirm = el(doc, "button", "torvo-dialog-confirm", "Paste") as HTMLButtonElement;
    cancel.type = confirm.type = "button";
    buttons.append(cancel, confirm);
    box.append(title, message, preview, buttons);
    layer.append(box);

    const view = doc.defaultView ?? window;
    const finish = (yes: boolean) => {
      view.removeEventListener("keydown", onKey, true);
      layer.remove();
      open = null;
      resolve(yes);
    };
    // Before any other handler: neither the terminal nor the window chords may see these keys.
    const onKey = (e: KeyboardEvent) => {
      if (e.key !== "Enter" && e.key !== "Escape") return;
      e.preventDefault();
      e.stopPropagation();
      finish(e.key === "Enter");
    };
    view.addEventListener("keydown", onKey, true);
    layer.addEventListener("mousedown", (e) => {
      if (e.target === layer) finish(false);
    });
    cancel.addEventListener("click", () => finish(false));
    confirm.addEventListener("click", () => finish(true));
    doc.body.append(layer);
    confirm.focus();
  });
  return open;
}

function el(doc: Document, tag: string, className: string, text?: string): HTMLElement {
  const node = doc.createElement(tag);
  node.className = className;
  if (text !== undefined) node.textContent = text;
  return node;
}
