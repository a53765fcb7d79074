// Clipboard writes that programs ask for with OSC 52 (tmux, vim over ssh): writes only, capped, switchable.

import type { IDisposable } from "@xterm/xterm";

/** The most text one request may put on the clipboard; a larger one is refused whole, never cut. */
export const OSC52_MAX_BYTES = 1 << 20;

export type Osc52Request =
  | { kind: "write"; clipboard: boolean; primary: boolean; text: string }
  | { kind: "refused"; reason: "read" | "too large" | "malformed" | "no target" };

/**
 * Reads "targets;data": the targets name the clipboard ("c", "s", "0"-"7" or none at all, as
 * terminals default to) and the primary selection ("p"); the data is base64 of UTF-8 text.
 * "?" asks to read the clipboard, which is always refused: a program must not learn it silently.
 */
export function parseOsc52(payload: string, maxBytes = OSC52_MAX_BYTES): Osc52Request {
  const cut = payload.indexOf(";");
  if (cut < 0) return { kind: "refused", reason: "malformed" };
  const targets = payload.slice(0, cut);
  const data = payload.slice(cut + 1);
  if (data === "?") return { kind: "refused", reason: "read" };
  if (data.length > Math.ceil(maxBytes / 3) * 4) return { kind: "refused", reason: "too large" };
  if (!/^[A-Za-z0-9+/]*={0,2}$/.test(data) || data.length % 4 === 1) return { kind: "refused", reason: "malformed" };
  let text: string;
  try {
    const binary = atob(data);
    const bytes = Uint8Array.from(binary, (c) => c.charCodeAt(0));
    if (bytes.length > maxBytes) return { kind: "refused", reason: "too large" };
    text = new TextDecoder("utf-8", { fatal: true }).decode(bytes);
  } catch {
    return { kind: "refused", reason: "malformed" };
  }
  const clipboard = targets === "" || /[cs0-7]/.test(targets);
  const primary = targets.includes("p");
  if (!clipboard && !primary) return { kind: "refused", reason: "no target" };
  return { kind: "write", clipboard, primary, text };
}

export interface Osc52Deps {
  /** The user's setting; off, every request is ignored. */
  enabled(): boolean;
  /** Whether the platform has a primary selection. */
  hasPrimary: boolean;
  writeClipboard(text: string): Promise<unknown>;
  writePrimary(text: string): Promise<unknown>;
}

/** Registers the handler on the widget's parser; every OSC 52 is consumed, so nothing else sees it. */
export function installOsc52(
  parser: { registerOscHandler(ident: number, callback: (data: string) => boolean): IDisposable },
  deps: Osc52Deps,
): IDisposable {
  return parser.registerOscHandler(52, (payload) => {
    if (!deps.enabled()) return true;
    const request = parseOsc52(payload);
    if (request.kind === "refused") {
      console.warn(`OSC 52 clipboard request refused: ${request.reason}`);
      return true;
    }
    if (request.clipboard) deps.writeClipboard(request.text).catch((e) => console.error("OSC 52 clipboard write failed", e));
    if (request.primary && deps.hasPrimary) deps.writePrimary(request.text).catch((e) => console.error("OSC 52 primary write failed", e));
    return true;
  });
}
