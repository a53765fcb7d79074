// Links meant for a new window (target "_blank", or a Control or Shift click) open in the
// system's default application instead of the web view.

const OPENABLE = /^(https?:|mailto:|tel:)/i;

export function isOpenableUrl(url: string): boolean {
  return OPENABLE.test(url);
}

/** The address a click should hand to the URL opener, or null to leave the click alone. */
export function externalLinkOf(e: MouseEvent): string | null {
  if (e.defaultPrevented || e.button !== 0 || e.metaKey || e.altKey) return null;
  const target = e.target as Element | null;
  if (!target || typeof target.closest !== "function") return null;
  const link = target.closest("a") as HTMLAnchorElement | null;
  const href = link?.href;
  if (!link || !href) return null;
  if (link.target !== "_blank" && !e.ctrlKey && !e.shiftKey) return null;
  return isOpenableUrl(href) ? href : null;
}

export function installLinkOpener(win: Window, open: (url: string) => Promise<void>): () => void {
  // On the window, in the bubbling phase: the UI's own link handling on the document runs
  // first, and a click it already took (default prevented) is left alone.
  const onClick = (e: MouseEvent) => {
    const url = externalLinkOf(e);
    if (!url) return;
    e.preventDefault();
    open(url).catch((err) => console.error("openUrl failed", err));
  };
  win.addEventListener("click", onClick);
  return () => win.removeEventListener("click", onClick);
}
