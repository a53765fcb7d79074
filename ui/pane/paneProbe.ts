// A read-only view of the live panes for end-to-end tests, offered only under automation.

import type { Terminal } from "@xterm/xterm";
import { hasNewOutput } from "../workspace/newOutputRegistry";

export interface PaneSnapshot {
  tabId: string;
  leafId: string;
  sessionId: string | null;
  /** How many size changes this pane has sent to the host. */
  resizesSent: number;
  /** When (performance.now) the widget's own column or row count changed lately. */
  widgetResizes: number[];
  mouseTracking: string;
  cols: number;
  rows: number;
  buffer: "normal" | "alternate";
  viewportY: number;
  baseY: number;
  /** The last `lines` lines of the active buffer up to the cursor's line, trailing blanks trimmed. */
  lines: string[];
}

type Reader = (lines: number) => PaneSnapshot;

const readers = new Map<string, Reader>();

const automated = typeof window !== "undefined" && (window as { __TORVO_AUTOMATION__?: boolean }).__TORVO_AUTOMATION__ === true;

if (automated) {
  (window as unknown as { __torvoPanes: unknown }).__torvoPanes = {
    list: (lines = 50): PaneSnapshot[] => [...readers.values()].map((read) => read(lines)),
    hasNewOutput,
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
  ids: { tabId: string; leafId: string; sessionId: string | null; resizesSent: number; widgetResizes: number[] },
  count: number,
): PaneSnapshot {
  const buf = term.buffer.active;
  const lines: string[] = [];
  const end = Math.min(buf.length, buf.baseY + buf.cursorY + 1);
  for (let i = Math.max(0, end - count); i < end; i++) {
    lines.push(buf.getLine(i)?.translateToString(true) ?? "");
  }
  return { ...ids, mouseTracking: term.modes.mouseTrackingMode, cols: term.cols, rows: term.rows, buffer: buf.type, viewportY: buf.viewportY, baseY: buf.baseY, lines };
}
