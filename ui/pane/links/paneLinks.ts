// A pane's links: addresses in its text and links a program printed (OSC 8). They open on
// Ctrl+click only, never on a click that makes or ends a selection, and show their underline
// and target while Ctrl is held, so that selecting text over an address never opens it.

import type { IBufferRange, IDisposable, ILink, Terminal } from "@xterm/xterm";
import { findUrls } from "./findUrls";
import { decideLink, type LinkDecision } from "./linkPolicy";
import { lineTextAt, rangeOf, textIn } from "./linkText";

export interface LinkDeps {
  open(url: string): Promise<void>;
  /** Asks the user about a link that needs it; resolves true to open. */
  ask(decision: Extract<LinkDecision, { kind: "ask" }>): Promise<boolean>;
}

interface Hovered {
  link: ILink | null;
  target: string;
  x: number;
  y: number;
}

export function installPaneLinks(term: Terminal, deps: LinkDeps): IDisposable {
  const win = term.element?.ownerDocument.defaultView ?? window;
  let ctrl = false;
  let hovered: Hovered | null = null;
  const tip = term.element?.ownerDocument.createElement("div");
  if (tip) {
    tip.className = "torvo-link-tip";
    tip.hidden = true;
    term.element?.append(tip);
  }

  const showHover = () => {
    const link = hovered?.link;
    if (link?.decorations) {
      link.decorations.underline = ctrl;
      link.decorations.pointerCursor = ctrl;
    }
    if (!tip) return;
    tip.hidden = !(ctrl && hovered);
    if (hovered && ctrl) {
      const box = term.element!.getBoundingClientRect();
      tip.textContent = hovered.target;
      tip.style.left = `${Math.max(0, hovered.x - box.left + 12)}px`;
      tip.style.top = `${Math.max(0, hovered.y - box.top + 16)}px`;
    }
  };
  const setCtrl = (held: boolean) => {
    if (held === ctrl) return;
    ctrl = held;
    showHover();
  };
  const onKey = (e: KeyboardEvent) => setCtrl(e.ctrlKey);
  const onBlur = () => setCtrl(false);
  win.addEventListener("keydown", onKey, true);
  win.addEventListener("keyup", onKey, true);
  win.addEventListener("blur", onBlur);

  const hover = (link: ILink | null, target: string) => (e: MouseEvent) => {
    hovered = { link, target, x: e.clientX, y: e.clientY };
    ctrl = e.ctrlKey;
    showHover();
  };
  const leave = () => {
    hovered = null;
    showHover();
  };

  const activate = (e: MouseEvent, target: string, shown: string) => {
    // A double click selects the address and a drag selects part of it: neither opens it.
    if (!e.ctrlKey || e.detail > 1 || term.hasSelection()) return;
    const decision = decideLink(target, shown);
    if (decision.kind === "refuse") {
      console.warn(`[Torvo] link not opened: ${decision.reason}`);
      return;
    }
    const opened = decision.kind === "open" ? Promise.resolve(true) : deps.ask(decision);
    opened
      .then((yes) => (yes ? deps.open(decision.url) : undefined))
      .catch((err) => console.error("[Torvo] opening a link failed:", err));
  };

  const provider = term.registerLinkProvider({
    provideLinks(y, callback) {
      const line = lineTextAt(term.buffer.active, y, term.cols);
      const links: ILink[] = [];
      for (const found of findUrls(line.text)) {
        const range = rangeOf(line, found.start, found.url.length);
        if (range.start.y > y || range.end.y < y) continue;
        const link: ILink = {
          range,
          text: found.url,
          decorations: { underline: ctrl, pointerCursor: ctrl },
          activate: (e) => activate(e, found.url, found.url),
          hover: (e) => hover(link, found.url)(e),
          leave,
        };
        links.push(link);
      }
      callback(links.length ? links : undefined);
    },
  });

  // Links a program printed: the widget finds them and hands their clicks here.
  term.options.linkHandler = {
    allowNonHttpProtocols: true,
    activate: (e, target, range: IBufferRange) => activate(e, target, textIn(term.buffer.active, range, term.cols)),
    hover: (e, target) => hover(null, target)(e),
    leave,
  };

  return {
    dispose() {
      provider.dispose();
      term.options.linkHandler = null;
      win.removeEventListener("keydown", onKey, true);
      win.removeEventListener("keyup", onKey, true);
      win.removeEventListener("blur", onBlur);
      tip?.remove();
    },
  };
}
