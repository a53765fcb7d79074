// A read-only view of the live panes for end-to-end tests, offered only under automation.

import type { Terminal } from "@xterm/xterm";
import { hasNewOutput } from "../workspace/newOutputRegistry";
import { isMac } from "../host/platform";
import { createWidget, webglFirst, RendererChoice } from "./terminalWidget";
import type { OutputFlow } from "./output/outputMeter";

export interface PaneSnapshot {
  tabId: string;
  leafId: string;
  sessionId: string | null;
  /** How many size changes this pane has sent to the host. */
  resizesSent: number;
  /** When (performance.now) the widget's own column or row count changed lately. */
  widgetResizes: number[];
  /** Output written into the widget and what of it still waits to be parsed. */
  flow: OutputFlow;
  /** Which renderer draws the pane, and how many WebGL contexts it has lost. */
  renderer: "webgl" | "dom";
  webglLosses: number;
  /** Frames the widget has drawn, by any path, and those its flood limiter let through. */
  frames: number;
  framesPassed: number;
  mouseTracking: string;
  cols: number;
  rows: number;
  buffer: "normal" | "alternate";
  viewportY: number;
  baseY: number;
  /** The last `lines` lines of the active buffer up to the cursor's line, trailing blanks trimmed. */
  lines: string[];
  /** The rows the viewport shows, top to bottom, trailing blanks trimmed. */
  viewport: string[];
  /** Buffer line index of `lines[0]`. */
  firstLine: number;
  /** Prompt marks, oldest first: their buffer line and state. */
  marks: { line: number; state: string }[];
}

type Reader = (lines: number) => PaneSnapshot;

/** A second widget built like a pane's and laid over it, to time the widget on its own. */
export interface WidgetTwin {
  term: Terminal;
  dispose(): void;
}

const readers = new Map<string, Reader>();
const terms = new Map<string, Terminal>();
const toWebgl = new Map<string, () => Promise<boolean>>();
const parsedWaits = new Map<string, (chars: number) => Promise<void>>();

const automated = typeof window !== "undefined" && (window as { __TORVO_AUTOMATION__?: boolean }).__TORVO_AUTOMATION__ === true;

/** Pane widgets not yet collected: a closed pane's widget must become garbage. */
let widgetsAlive = 0;
const collected = automated && typeof FinalizationRegistry !== "undefined" ? new FinalizationRegistry<null>(() => widgetsAlive--) : null;

/** What the page holds per pane, for a check that closing panes gives all of it back. */
export interface PaneCensus {
  probes: number;
  /** Pane widgets created and not yet collected (collection comes whenever the engine likes). */
  widgetsAlive: number;
  widgetElements: number;
  styleElements: number;
  elements: number;
}

function census(): PaneCensus {
  return {
    probes: readers.size + terms.size + toWebgl.size + parsedWaits.size,
    widgetsAlive,
    widgetElements: document.querySelectorAll(".xterm").length,
    styleElements: document.querySelectorAll("style").length,
    elements: document.getElementsByTagName("*").length,
  };
}

if (automated) {
  (window as unknown as { __torvoPanes: unknown }).__torvoPanes = {
    list: (lines = 50): PaneSnapshot[] => [...readers.values()].map((read) => read(lines)),
    hasNewOutput,
    twin,
    census,
    /** The pane's widget itself, for a benchmark that times the widget's own parts inside the page. */
    widget: (leafId: string): Terminal | null => terms.get(leafId) ?? null,
    /** Makes a pane draw with WebGL, so its context-loss fallback can be checked anywhere. */
    useWebgl: (leafId: string): Promise<boolean> => toWebgl.get(leafId)?.() ?? Promise.resolve(false),
    cells: (leafId: string, row: number): DrawnCell[] | null => {
      const term = terms.get(leafId);
      return term ? drawnRow(term, row) : null;
    },
    look: (leafId: string): DrawnLook | null => {
      const term = terms.get(leafId);
      if (!term) return null;
      const theme = term.options.theme ?? {};
      return { background: theme.background ?? "", foreground: theme.foreground ?? "", calt: term.element?.style.fontFeatureSettings ?? "" };
    },
    /**
     * When (performance.now) the pane has parsed the first `chars` characters it was ever given:
     * a benchmark waits for this instead of polling the page while it measures.
     */
    whenParsed: async (leafId: string, chars: number): Promise<number | null> => {
      const wait = parsedWaits.get(leafId);
      if (!wait) return null;
      await wait(chars);
      return performance.now();
    },
  };
}

/** One drawn cell of a viewport row: its text, width and the attributes tests look at. */
export interface DrawnCell {
  chars: string;
  width: number;
  underline: boolean;
  /** Palette index of the background, or -1 for the default background. */
  bg: number;
}

/** The colours the widget draws with now, and whether the font's ligatures are on. */
export interface DrawnLook {
  background: string;
  foreground: string;
  calt: string;
}

function drawnRow(term: Terminal, row: number): DrawnCell[] {
  const buf = term.buffer.active;
  const line = buf.getLine(buf.viewportY + row);
  const cells: DrawnCell[] = [];
  for (let x = 0; line && x < term.cols; x++) {
    const c = line.getCell(x);
    if (!c) break;
    cells.push({ chars: c.getChars(), width: c.getWidth(), underline: c.isUnderline() !== 0, bg: c.isBgPalette() ? c.getBgColor() : -1 });
  }
  return cells;
}

/** Registers a pane under automation; returns the removal. Does nothing in normal use. */
export function registerPaneProbe(
  leafId: string,
  read: Reader,
  term?: Terminal,
  useWebgl?: () => Promise<boolean>,
  whenParsed?: (chars: number) => Promise<void>,
): () => void {
  if (!automated) return () => {};
  readers.set(leafId, read);
  if (term) {
    terms.set(leafId, term);
    if (collected) {
      widgetsAlive++;
      collected.register(term, null);
    }
  }
  if (useWebgl) toWebgl.set(leafId, useWebgl);
  if (whenParsed) parsedWaits.set(leafId, whenParsed);
  return () => {
    readers.delete(leafId);
    terms.delete(leafId);
    toWebgl.delete(leafId);
    parsedWaits.delete(leafId);
  };
}

/** Same options, renderer and size as the pane's widget, drawn on top of it; null for an unknown leaf. */
function twin(leafId: string): WidgetTwin | null {
  const original = terms.get(leafId);
  const over = original?.element?.parentElement;
  if (!original || !over) return null;
  const o = original.options;
  const rect = over.getBoundingClientRect();
  const box = document.createElement("div");
  const background = o.theme?.background ?? "#000";
  Object.assign(box.style, { position: "fixed", left: `${rect.left}px`, top: `${rect.top}px`, width: `${rect.width}px`, height: `${rect.height}px`, zIndex: "100000", background });
  document.body.appendChild(box);
  const { term } = createWidget(
    {
      fontFamily: o.fontFamily ?? "monospace",
      fontSize: o.fontSize ?? 14,
      cursorStyle: o.cursorStyle ?? "block",
      cursorBlink: o.cursorBlink ?? false,
      scrollback: o.scrollback ?? 1000,
      theme: o.theme ?? {},
    },
    isMac,
  );
  term.open(box);
  new RendererChoice(term, webglFirst(isMac)).start();
  term.resize(original.cols, original.rows);
  return {
    term,
    dispose() {
      term.dispose();
      box.remove();
    },
  };
}

/** What a test may read of one pane. */
export function readPane(
  term: Terminal,
  ids: Pick<PaneSnapshot, "tabId" | "leafId" | "sessionId" | "resizesSent" | "widgetResizes" | "marks" | "flow" | "renderer" | "webglLosses" | "frames" | "framesPassed">,
  count: number,
): PaneSnapshot {
  const buf = term.buffer.active;
  const lines: string[] = [];
  const end = Math.min(buf.length, buf.baseY + buf.cursorY + 1);
  const firstLine = Math.max(0, end - count);
  for (let i = firstLine; i < end; i++) {
    lines.push(buf.getLine(i)?.translateToString(true) ?? "");
  }
  const viewport: string[] = [];
  for (let i = 0; i < term.rows; i++) viewport.push(buf.getLine(buf.viewportY + i)?.translateToString(true) ?? "");
  return { ...ids, mouseTracking: term.modes.mouseTrackingMode, cols: term.cols, rows: term.rows, buffer: buf.type, viewportY: buf.viewportY, baseY: buf.baseY, lines, viewport, firstLine };
}
