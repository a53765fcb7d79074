// A read-only view of the live panes for end-to-end tests, offered only under automation.

export interface PaneSnapshot {
  tabId: string;
  leafId: string;
  sessionId: string | null;
  cols: number;
  rows: number;
  buffer: "normal" | "alternate";
  viewportY: number;
  baseY: number;
  /** The last `lines` lines of the active buffer, trailing blanks trimmed. */
  lines: string[];
}

type Reader = (lines: number) => PaneSnapshot;

const readers = new Map<string, Reader>();

const automated = typeof window !== "undefined" && (window as { __TORVO_AUTOMATION__?: boolean }).__TORVO_AUTOMATION__ === true;

if (automated) {
  (window as unknown as { __torvoPanes: unknown }).__torvoPanes = {
    list: (lines = 50): PaneSnapshot[] => [...readers.values()].map((read) => read(lines)),
  };
}

/** Registers a pane under automation; returns the removal. Does nothing in normal use. */
export function registerPaneProbe(leafId: string, read: Reader): () => void {
  if (!automated) return () => {};
  readers.set(leafId, read);
  return () => readers.delete(leafId);
}
