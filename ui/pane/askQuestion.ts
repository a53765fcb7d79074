// A question asked over the panes in the application's own dialog style, outside React: the
// pane's modules ask it from event handlers and wait for the answer.

export interface Question {
  /** Extra class on the layer, naming the question for styles and tests. */
  className: string;
  title: string;
  text: string;
  /** Shown in a monospaced block under the text (lines to paste, an address to open). */
  preview?: string;
  confirmLabel: string;
}

let open: Promise<boolean> | null = null;

/**
 * Shows the question and resolves with the choice. Cancel has the focus, so a habitual Enter
 * does not agree; Tab moves between the buttons and Enter presses the focused one. Escape or a
 * click beside the dialog cancels. While one question is open, others are refused, not stacked.
 */
export function askQuestion(q: Question, doc: Document = document): Promise<boolean> {
  if (open) return Promise.resolve(false);
  open = new Promise<boolean>((resolve) => {
    const layer = el(doc, "div", `torvo-dialog-layer ${q.className}`);
    const box = el(doc, "div", "torvo-dialog torvo-anim-pop");
    box.setAttribute("role", "alertdialog");
    box.setAttribute("aria-modal", "true");
    const parts = [el(doc, "div", "torvo-dialog-title", q.title), el(doc, "div", "torvo-dialog-text", q.text)];
    if (q.preview !== undefined) parts.push(el(doc, "pre", "torvo-dialog-preview", q.preview));
    const buttons = el(doc, "div", "torvo-dialog-buttons");
    const cancel = el(doc, "button", "torvo-dialog-cancel", "Cancel") as HTMLButtonElement;
    const confirm = el(doc, "button", "torvo-dialog-confirm", q.confirmLabel) as HTMLButtonElement;
    cancel.type = confirm.type = "button";
    buttons.append(cancel, confirm);
    box.append(...parts, buttons);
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
      if (e.key === "Tab") {
        (doc.activeElement === cancel ? confirm : cancel).focus();
      } else if (e.key === "Enter" || e.key === " ") {
        finish(doc.activeElement === confirm);
      } else if (e.key === "Escape") {
        finish(false);
      } else {
        return;
      }
      e.preventDefault();
      e.stopPropagation();
    };
    view.addEventListener("keydown", onKey, true);
    layer.addEventListener("mousedown", (e) => {
      if (e.target === layer) finish(false);
    });
    cancel.addEventListener("click", () => finish(false));
    confirm.addEventListener("click", () => finish(true));
    doc.body.append(layer);
    cancel.focus();
  });
  return open;
}

function el(doc: Document, tag: string, className: string, text?: string): HTMLElement {
  const node = doc.createElement(tag);
  node.className = className;
  if (text !== undefined) node.textContent = text;
  return node;
}
