// A read-only view of the live panes for end-to-end tests, offered only under automation.

import type { Terminal } from "@xterm/xterm";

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

/** What a test may read of one pane. */
export function readPane(
  term: Terminal,
  ids: { tabId: string; leafId: string; sessionId: string | null },
  count: number,
): PaneSnapshot {
  const buf = term.buffer.active;
  const lines: string[] = [];
  for (let i = Math.max(0, buf.length - count); i < buf.length; i++) {
    lines.push(buf.getLine(i)?.translateToString(true) ?? "");
  }
  return { ...ids, cols: term.cols, rows: term.rows, buffer: buf.type, viewportY: buf.viewportY, baseY: buf.baseY, lines };
}
