// Web links clicked anywhere in the document go to the system's URL opener, never into the web view.

const EXTERNAL = /^(https?:\/\/|mailto:)/i;

/** The address a click should hand to the opener, or null to leave the click to the web view. */
export function externalAddressOf(target: EventTarget | null): string | null {
  if (!target || typeof (target as Element).closest !== "function") return null;
  const anchor = (target as Element).closest("a[href]");
  // The attribute as written: a relative address or a file path stays the web view's business.
  const href = anchor?.getAttribute("href")?.trim() ?? "";
  return EXTERNAL.test(href) ? href : null;
}

export function installLinkRule(doc: Document, open: (url: string) => Promise<void>): () => void {
  const onClick = (e: MouseEvent) => {
    const url = externalAddressOf(e.target);
    if (!url) return;
    e.preventDefault();
    open(url).catch((err) => console.error("openUrl failed", err));
  };
  doc.addEventListener("click", onClick);
  return () => doc.removeEventListener("click", onClick);
}
