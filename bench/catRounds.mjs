// What the benchmarks that `cat` a file into a pane, round after round, share: their arguments,
// the file's name as one shell word, and a cleared pane before each round.

/** `[MiB] [rounds]` from the command line, or the usage line and exit 2. */
export function catArgs(name, defaultMib, defaultRounds) {
  const mib = Number(process.argv[2] ?? defaultMib);
  const rounds = Number(process.argv[3] ?? defaultRounds);
  if (!(mib > 0) || !Number.isInteger(rounds) || rounds < 1) {
    console.error(`usage: ${name} [MiB > 0] [rounds >= 1]`);
    process.exit(2);
  }
  return { mib, rounds };
}

/** One word for the shell, whatever the temporary directory's name holds. */
export const shellQuote = (s) => `'${s.replace(/'/g, `'\\''`)}'`;

/**
 * In the page: clears the pane (screen and scrollback) and waits until the marker has gone, so
 * every round starts from the same buffer and cannot see the last round's marker; then lets the
 * page settle for `settleMs`.
 */
export async function clearPaneInPage(leafId, sessionId, marker, limitMs, settleMs = 0) {
  const read = () => window.__torvoPanes.list(40).find((p) => p.leafId === leafId);
  await window.__torvoTest.invoke("pty_write", { id: sessionId, data: "printf '\\033[3J\\033[H\\033[2J'\r" });
  const start = performance.now();
  while (read()?.lines.some((l) => l.trimEnd() === marker) || read()?.baseY !== 0) {
    if (performance.now() - start > limitMs) return { error: "the pane never cleared" };
    await new Promise((r) => setTimeout(r, 20));
  }
  if (settleMs > 0) await new Promise((r) => setTimeout(r, settleMs));
  return {};
}
