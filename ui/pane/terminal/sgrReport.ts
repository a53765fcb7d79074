// The graphic rendition a status-string request (DECRQSS "m") reports: the attributes the widget
// will draw the next characters with, as the one SGR sequence that sets them from plain text.

/** The widget's packed attributes: colour and flags in `fg` and `bg`, underline details beside them. */
export interface PackedAttributes {
  fg: number;
  bg: number;
  extended: { underlineStyle: number; underlineColor: number };
}

const COLOUR_MODE = 0x3000000;
const PALETTE_16 = 0x1000000;
const PALETTE_256 = 0x2000000;
const RGB = 0x3000000;

const FG = { inverse: 0x4000000, bold: 0x8000000, underline: 0x10000000, blink: 0x20000000, invisible: 0x40000000, strike: 0x80000000 };
const BG = { italic: 0x4000000, dim: 0x8000000, extended: 0x10000000, overline: 0x40000000 };

/** `base` is 30, 40 or 58 (foreground, background, underline); null for the default colour. */
function colour(packed: number, base: 30 | 40 | 58): string | null {
  const value = packed & 0xffffff;
  switch (packed & COLOUR_MODE) {
    case PALETTE_16:
      if (base !== 58) return String(value < 8 ? base + value : base + 60 + value - 8);
      return `58;5;${value}`;
    case PALETTE_256:
      return `${base === 58 ? 58 : base + 8};5;${value & 0xff}`;
    case RGB:
      return `${base === 58 ? 58 : base + 8};2;${(value >> 16) & 0xff};${(value >> 8) & 0xff};${value & 0xff}`;
    default:
      return null;
  }
}

/** Parameters of the SGR sequence, starting with 0, e.g. "0;1;4;31;48;5;17". */
export function sgrParameters(a: PackedAttributes): string {
  const out = ["0"];
  const hasExtended = (a.bg & BG.extended) !== 0;
  if (a.fg & FG.bold) out.push("1");
  if (a.bg & BG.dim) out.push("2");
  if (a.bg & BG.italic) out.push("3");
  if (a.fg & FG.underline) {
    const style = hasExtended ? a.extended.underlineStyle : 1;
    out.push(style > 1 ? `4:${style}` : "4");
  }
  if (a.fg & FG.blink) out.push("5");
  if (a.fg & FG.inverse) out.push("7");
  if (a.fg & FG.invisible) out.push("8");
  if (a.fg & FG.strike) out.push("9");
  if (a.bg & BG.overline) out.push("53");
  const fg = colour(a.fg, 30);
  const bg = colour(a.bg, 40);
  const underline = hasExtended ? colour(a.extended.underlineColor, 58) : null;
  for (const c of [fg, bg, underline]) if (c) out.push(c);
  return out.join(";");
}
