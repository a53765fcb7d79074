// Reads the directory a shell reports as a file URL (OSC 7).

// "file://" + a host without "/" + the absolute path.
const FILE_URL = /^file:\/\/([^/]*)(\/.*)$/s;
const DRIVE_PATH = /^[A-Za-z]:\//;

/**
 * Strict percent-decoding: a "%" must be followed by two hex digits and the bytes must be
 * UTF-8. Anything else gives null, so a directory is never guessed from a broken report.
 */
export function percentDecode(text: string): string | null {
  if (/%(?![0-9A-Fa-f]{2})/.test(text)) return null;
  try {
    return decodeURIComponent(text);
  } catch {
    return null;
  }
}

/** The local directory of an OSC 7 payload, or null when the payload is not a usable file URL. */
export function cwdFromOsc7(payload: string): string | null {
  const m = FILE_URL.exec(payload);
  if (!m) return null;
  const path = percentDecode(m[2]);
  if (path === null) return null;
  // A Windows shell reports "/C:/Users/me"; the directory is C:\Users\me.
  const rest = path.slice(1);
  if (DRIVE_PATH.test(rest)) return rest.replace(/\//g, "\\");
  return path;
}
