// Where blinking text (SGR 5 and 6) sits on screen, and the colour that hides it: the colour its
// cells are filled with, so that in the blink's off phase the glyphs vanish and the cells stay.

import type { IBuffer, IBufferCell, ITheme } from "@xterm/xterm";

/** One stretch of blinking cells on a viewport row, all on the same fill colour. */
export interface BlinkRun {
  row: number;
  x: number;
  width: number;
  /** CSS colour, `#rrggbb`. */
  fill: string;
}

const ANSI_KEYS = [
  "black", "red", "green", "yellow", "blue", "magenta", "cyan", "white",
  "brightBlack", "brightRed", "brightGreen", "brightYellow", "brightBlue", "brightMagenta", "brightCyan", "brightWhite",
] as const;

const hex = (n: number) => n.toString(16).padStart(2, "0");
const rgb = (r: number, g: number, b: number) => `#${hex(r)}${hex(g)}${hex(b)}`;

/** The colour of palette entry `i`: the theme's first 16, then the usual 6×6×6 cube and grey ramp. */
export function paletteColour(theme: ITheme, i: number): string {
  if (i < 16) return (theme[ANSI_KEYS[i]] as string | undefined) ?? (i < 8 || i === 15 ? "#000000" : "#808080");
  if (i < 232) {
    const c = i - 16;
    const level = (v: number) => (v === 0 ? 0 : 55 + v * 40);
    return rgb(level(Math.floor(c / 36)), level(Math.floor(c / 6) % 6), level(c % 6));
  }
  const grey = 8 + (i - 232) * 10;
  return rgb(grey, grey, grey);
}

/** The colour a cell's background is drawn in (its foreground's, for inverse text). */
export function cellFill(cell: IBufferCell, theme: ITheme): string {
  const inverse = cell.isInverse() !== 0;
  const isDefault = inverse ? cell.isFgDefault() : cell.isBgDefault();
  const isPalette = inverse ? cell.isFgPalette() : cell.isBgPalette();
  const colour = inverse ? cell.getFgColor() : cell.getBgColor();
  if (isDefault) return (inverse ? theme.foreground : theme.background) ?? (inverse ? "#ffffff" : "#000000");
  if (isPalette) return paletteColour(theme, colour);
  return rgb((colour >> 16) & 0xff, (colour >> 8) & 0xff, colour & 0xff);
}

/** Runs of blinking, visible cells in the `rows` rows shown from `buffer.viewportY`. */
export function blinkRuns(buffer: IBuffer, rows: number, theme: ITheme): BlinkRun[] {
  const runs: BlinkRun[] = [];
  let cell: IBufferCell | undefined;
  for (let row = 0; row < rows; row++) {
    const line = buffer.getLine(buffer.viewportY + row);
    if (!line) continue;
    let open: BlinkRun | null = null;
    for (let x = 0; x < line.length; x++) {
      cell = line.getCell(x, cell);
      if (!cell) break;
      const width = cell.getWidth();
      if (width === 0) continue;
      if (cell.isBlink() === 0 || cell.isInvisible() !== 0) {
        open = null;
        continue;
      }
      const fill = cellFill(cell, theme);
      if (open && open.fill === fill && open.x + open.width === x) open.width += width;
      else runs.push((open = { row, x, width, fill }));
    }
  }
  return runs;
}
