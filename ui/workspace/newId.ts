// Identifiers for tabs, leaves and splits, unique across the document.

let fallbackCounter = 0;

/** A random UUID when the platform offers one; otherwise a random base-36 string made unique by a counter. */
export function newId(): string {
  const c = (globalThis as { crypto?: { randomUUID?: () => string } }).crypto;
  if (c && typeof c.randomUUID === "function") return c.randomUUID();
  // Random digits alone could repeat; the counter suffix cannot within one document.
  fallbackCounter += 1;
  return Math.random().toString(36).slice(2) + fallbackCounter.toString(36);
}
