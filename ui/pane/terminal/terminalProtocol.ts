// Installs the pane widget's protocol fixes and answers in one go; see the files beside this one.

import type { IBufferRange, IDisposable, ITheme, Terminal } from "@xterm/xterm";
import { widgetInternals } from "./widgetInternals";
import { installCursorReport } from "./cursorReport";
import { installScreenModes } from "./screenModes";
import { installReports } from "./reports";
import { installAttributeFixes } from "./attributeFixes";
import { installColourReplies } from "./colourReplies";
import { installUnansweredWrites } from "./unansweredWrites";
import { installCountLimits } from "./countLimits";
import { installBlankFillers } from "./blankFillers";
import { installFocusReports } from "./focusReports";
import { installClearKeepsScreen } from "./clearKeepsScreen";
import { installPrintedTabs } from "./printedTabs";

const PARSER_ESCAPE = 1;

export interface TerminalProtocol {
  /** Whether reverse video (DECSCNM) is set. */
  readonly reversed: boolean;
  /** Draws with `theme`, swapped while reverse video is set. */
  setTheme(theme: ITheme): void;
  /** Writes output already answered once (a replay): the queries in it get no second answer. */
  writeUnanswered(text: string): void;
  /** Whether such output is being parsed: its requests were carried out the first time. */
  readonly replaying: boolean;
  /** The selection as text for the clipboard, with the tabs the program printed. */
  selectionText(): string;
  /** A range's text with the tabs the program printed; null when it holds none. */
  rangeText(range: IBufferRange): string | null;
  dispose(): void;
}

/**
 * `show` receives every theme the widget should draw with (the pane also paints its own
 * background with it). Without the widget internals only the theme passes through.
 */
export function installTerminalProtocol(term: Terminal, theme: ITheme, show: (theme: ITheme) => void): TerminalProtocol {
  const internals = widgetInternals(term);
  if (!internals) {
    console.error("[Torvo] terminal protocol fixes unavailable: unexpected widget layout");
    return { reversed: false, replaying: false, setTheme: show, writeUnanswered: (text) => term.write(text), selectionText: () => term.getSelection(), rangeText: () => null, dispose() {} };
  }
  const reply = (data: string) => term.input(data, false);
  const modes = installScreenModes(term, internals, reply, show, theme);
  const disposables: IDisposable[] = [
    ...installCursorReport(term, internals, reply),
    ...modes.disposables,
    ...installReports(term, internals, reply),
    ...installAttributeFixes(term, internals),
    ...installColourReplies(term, internals, () => internals.inputHandler._parser.currentState === PARSER_ESCAPE),
    // After every handler of a counted sequence: the newest runs first and limits the counts for the rest.
    ...installCountLimits(internals),
    installBlankFillers(term),
    installFocusReports(term),
    installClearKeepsScreen(term, internals),
  ];
  const tabs = installPrintedTabs(term, internals);
  disposables.push(tabs);
  // Last: it wraps the data event around the colour replies' own wrapper.
  const unanswered = installUnansweredWrites(term, internals);
  disposables.push(unanswered);
  return {
    get reversed() {
      return modes.reversed;
    },
    get replaying() {
      return unanswered.parsing;
    },
    setTheme: (t) => modes.setTheme(t),
    writeUnanswered: (text) => unanswered.write(text),
    selectionText: () => tabs.selectionText(),
    rangeText: (range) => tabs.rangeText(range),
    dispose() {
      // Newest first: each wrapper of the data event gives back the one it wrapped.
      for (const d of disposables.splice(0).reverse()) d.dispose();
    },
  };
}
