// What a click on a link may do: open it, ask the user first, or refuse. Links printed by a
// program (OSC 8) can name any target under any text, so a target the text does not show, or a
// scheme that starts something other than a browser or a mail client, is shown to the user first.

export type LinkDecision =
  | { kind: "open"; url: string }
  | { kind: "ask"; url: string; reason: string }
  | { kind: "refuse"; reason: string };

const PLAIN_SCHEMES = new Set(["http", "https", "mailto"]);
// Never handed to the opener: they run code or name content rather than a place.
const REFUSED_SCHEMES = new Set(["javascript", "vbscript", "data", "blob", "about", "torvo"]);

function schemeOf(url: string): string | null {
  const m = /^([a-z][a-z0-9+.-]*):/i.exec(url);
  return m ? m[1].toLowerCase() : null;
}

function hostOf(url: string): string | null {
  try {
    const parsed = new URL(url);
    if (parsed.protocol === "mailto:") return parsed.pathname.split("@").pop()?.toLowerCase() || null;
    return parsed.hostname.toLowerCase() || null;
  } catch {
    return null;
  }
}

/**
 * The decision for a link to `target` whose visible text is `shown` (the address itself for a
 * plain address found in the text).
 */
export function decideLink(target: string, shown: string): LinkDecision {
  const url = target.trim();
  if (!url || /[\u0000-\u001f\u007f]/.test(url)) return { kind: "refuse", reason: "The link's address is not valid." };
  const scheme = schemeOf(url);
  if (!scheme) return { kind: "refuse", reason: "The link's address is not valid." };
  if (REFUSED_SCHEMES.has(scheme)) return { kind: "refuse", reason: `${scheme}: links are never opened.` };
  if (scheme === "file") {
    const local = /^file:\/\/(localhost)?\//i.test(url) || /^file:\/\/[^/]+\//i.test(url);
    if (!local) return { kind: "refuse", reason: "Only files on this computer are opened." };
    return { kind: "ask", url, reason: "This link opens a file on this computer." };
  }
  if (!PLAIN_SCHEMES.has(scheme)) return { kind: "ask", url, reason: `This link opens a ${scheme}: address.` };
  const host = hostOf(url);
  if (!host) return { kind: "refuse", reason: "The link's address is not valid." };
  if (!shown.toLowerCase().includes(host)) return { kind: "ask", url, reason: "The link's text does not show where it leads." };
  return { kind: "open", url };
}
