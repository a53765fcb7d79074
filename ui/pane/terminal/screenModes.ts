// Screen modes the widget lacks: reverse video (DECSCNM) swaps the pane's colours, and 132-column
// mode (DECCOLM) clears and homes without changing the width, which a window cannot do for a program.

import type { IDisposable, ITheme, Terminal } from "@xterm/xterm";
import type { WidgetInternals } from "./widgetInternals";

const REVERSE_VIDEO = 5;
const COLUMN_MODE = 3;

/** A theme with foreground and background swapped, as reverse video draws the screen. */
export function reversedTheme(theme: ITheme): ITheme {
  return { ...theme, foreground: theme.background, background: theme.foreground };
}

export interface ScreenModes {
  readonly reversed: boolean;
  /** Draws with `theme`, reversed while reverse video is set. */
  setTheme(theme: ITheme): void;
  disposables: IDisposable[];
}

export function installScreenModes(
  term: Terminal,
  internals: WidgetInternals,
  reply: (data: string) => void,
  show: (theme: ITheme) => void,
  initial: ITheme,
): ScreenModes {
  let theme = initial;
  let reversed = false;
  const draw = () => show(reversed ? reversedTheme(theme) : theme);
  const setReverse = (on: boolean) => {
    if (on === reversed) return;
    reversed = on;
    draw();
  };
  const clearAndHome = () => {
    const ih = internals.inputHandler;
    const buf = ih._activeBuffer;
    buf.scrollTop = 0;
    buf.scrollBottom = internals.bufferService.rows - 1;
    ih.eraseInDisplay({ params: [2], length: 1 });
    buf.x = 0;
    buf.y = 0;
  };
  const setModes = (on: boolean) => (params: (number | number[])[]) => {
    for (const p of params) {
      if (p === REVERSE_VIDEO) setReverse(on);
      else if (p === COLUMN_MODE) clearAndHome();
    }
    return false; // the widget still handles every other mode of the sequence
  };
  const disposables = [
    term.parser.registerCsiHandler({ prefix: "?", final: "h" }, setModes(true)),
    term.parser.registerCsiHandler({ prefix: "?", final: "l" }, setModes(false)),
    term.parser.registerCsiHandler({ prefix: "?", intermediates: "$", final: "p" }, (params) => {
      if (params[0] === REVERSE_VIDEO) reply(`\x1b[?5;${reversed ? 1 : 2}$y`);
      else if (params[0] === COLUMN_MODE) reply("\x1b[?3;4$y"); // permanently reset
      else return false;
      return true;
    }),
    // A full reset also ends reverse video.
    term.parser.registerEscHandler({ final: "c" }, () => {
      setReverse(false);
      return false;
    }),
  ];
  return {
    get reversed() {
      return reversed;
    },
    setTheme(next) {
      theme = next;
      draw();
    },
    disposables,
  };
}
