// Drops the end of a composition that never started, before the widget sees it.
//
// WebKitGTK reports text an input method commits without a preedit (an emoji from the picker, a
// character no key produces) as the end of a composition with no start. The text itself reaches
// the widget through its key or input path; on that end the widget would also take the field's
// text from where its previous composition began and send it again: part of the line twice, or
// the second half of an emoji's surrogate pair on its own.

/** Listens on `host`, an ancestor of the widget's text field, ahead of the widget's own listeners. */
export function dropOrphanCompositionEnds(host: HTMLElement): () => void {
  let composing = false;
  const start = (): void => {
    composing = true;
  };
  const end = (e: Event): void => {
    if (!composing) e.stopImmediatePropagation();
    composing = false;
  };
  host.addEventListener("compositionstart", start, true);
  host.addEventListener("compositionend", end, true);
  return () => {
    host.removeEventListener("compositionstart", start, true);
    host.removeEventListener("compositionend", end, true);
  };
}
