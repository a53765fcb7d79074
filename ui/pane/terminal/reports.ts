// Reports the widget leaves unanswered or answers from the wrong state: the tertiary device
// attributes, and in the status-string report the cursor style set by the program (DECSCUSR) and
// the real graphic rendition (the widget claims plain text).

import type { IDisposable, Terminal } from "@xterm/xterm";
import type { WidgetInternals } from "./widgetInternals";
import { sgrParameters } from "./sgrReport";

/** The widget's window reports that are safe to answer: sizes only, never titles. */
export const WINDOW_REPORTS = { getWinSizeChars: true, getWinSizePixels: true, getCellSizePixels: true } as const;

/** Terminal unit id for the tertiary device attributes: no site or serial number is given away. */
export const TERTIARY_DA = "\x1bP!|00000000\x1b\\";

const STYLE_CODE = { block: 2, underline: 4, bar: 6 } as const;

/** DECSCUSR's number for a style: odd when it blinks. */
export function cursorStyleCode(style: keyof typeof STYLE_CODE, blink: boolean): number {
  return STYLE_CODE[style] - (blink ? 1 : 0);
}

export function installReports(term: Terminal, internals: WidgetInternals, reply: (data: string) => void): IDisposable[] {
  return [
    term.parser.registerCsiHandler({ prefix: "=", final: "c" }, (params) => {
      if ((params[0] ?? 0) !== 0) return false;
      reply(TERTIARY_DA);
      return true;
    }),
    term.parser.registerDcsHandler({ intermediates: "$", final: "q" }, (data) => {
      if (data === "m") {
        reply(`\x1bP1$r${sgrParameters(internals.inputHandler._curAttrData)}m\x1b\\`);
        return true;
      }
      if (data !== " q") return false;
      const set = internals.coreService.decPrivateModes;
      const style = set.cursorStyle ?? term.options.cursorStyle ?? "block";
      const blink = set.cursorBlink ?? term.options.cursorBlink ?? false;
      reply(`\x1bP1$r${cursorStyleCode(style, blink)} q\x1b\\`);
      return true;
    }),
  ];
}
