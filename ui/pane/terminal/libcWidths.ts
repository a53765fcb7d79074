// Character widths as this system's C library (glibc 2.36, Debian 12) gives them through wcwidth:
// the Unicode 11 table of the widget's add-on, corrected where the newer library disagrees (emoji
// and ideographs added since, newer combining marks). Shells measure lines with wcwidth, so a
// different width puts their cursor somewhere else than the one drawn.

import type { IUnicodeVersionProvider, Terminal } from "@xterm/xterm";
import { Unicode11Addon } from "@xterm/addon-unicode11";

export const LIBC_WIDTHS_VERSION = "11-libc";

/** [first, last, width]: code points whose C-library width differs from the Unicode 11 table. */
const CORRECTIONS: readonly (readonly [number, number, 0 | 1 | 2])[] = [
  [0x600, 0x605, 1],
  [0x6dd, 0x6dd, 1],
  [0x70f, 0x70f, 1],
  [0x898, 0x89f, 0],
  [0x8ca, 0x8d2, 0],
  [0x8e2, 0x8e2, 1],
  [0xb55, 0xb55, 0],
  [0xc3c, 0xc3c, 0],
  [0xd81, 0xd81, 0],
  [0x1734, 0x1734, 1],
  [0x180f, 0x180f, 0],
  [0x1abf, 0x1ace, 0],
  [0x1dfa, 0x1dfa, 0],
  [0x31bb, 0x31bf, 2],
  [0x3248, 0x324f, 2],
  [0x4dc0, 0x4dff, 2],
  [0xa82c, 0xa82c, 0],
  [0xd7b0, 0xd7c6, 0],
  [0xd7cb, 0xd7fb, 0],
  [0x10eab, 0x10eac, 0],
  [0x10f82, 0x10f85, 0],
  [0x11070, 0x11070, 0],
  [0x11073, 0x11074, 0],
  [0x110bd, 0x110bd, 1],
  [0x110c2, 0x110c2, 0],
  [0x110cd, 0x110cd, 1],
  [0x111cf, 0x111cf, 0],
  [0x1193b, 0x1193c, 0],
  [0x1193e, 0x1193e, 0],
  [0x11943, 0x11943, 0],
  [0x16fe4, 0x16fe4, 0],
  [0x16ff0, 0x16ff1, 2],
  [0x18af3, 0x18cd5, 2],
  [0x18d00, 0x18d08, 2],
  [0x1aff0, 0x1aff3, 2],
  [0x1aff5, 0x1affb, 2],
  [0x1affd, 0x1affe, 2],
  [0x1b11f, 0x1b122, 2],
  [0x1cf00, 0x1cf2d, 0],
  [0x1cf30, 0x1cf46, 0],
  [0x1e2ae, 0x1e2ae, 0],
  [0x1f6d6, 0x1f6d7, 2],
  [0x1f6dd, 0x1f6df, 2],
  [0x1f6fb, 0x1f6fc, 2],
  [0x1f7f0, 0x1f7f0, 2],
  [0x1f90c, 0x1f90c, 2],
  [0x1f93b, 0x1f93b, 1],
  [0x1f946, 0x1f946, 1],
  [0x1f972, 0x1f972, 2],
  [0x1f977, 0x1f979, 2],
  [0x1f9a3, 0x1f9a4, 2],
  [0x1f9ab, 0x1f9ad, 2],
  [0x1f9cb, 0x1f9cc, 2],
  [0x1fa74, 0x1fa74, 2],
  [0x1fa7b, 0x1fa7c, 2],
  [0x1fa83, 0x1fa86, 2],
  [0x1fa96, 0x1faac, 2],
  [0x1fab0, 0x1faba, 2],
  [0x1fac0, 0x1fac5, 2],
  [0x1fad0, 0x1fad9, 2],
  [0x1fae0, 0x1fae7, 2],
  [0x1faf0, 0x1faf6, 2],
];

function corrected(cp: number): 0 | 1 | 2 | undefined {
  let lo = 0;
  let hi = CORRECTIONS.length - 1;
  while (lo <= hi) {
    const mid = (lo + hi) >> 1;
    const [first, last, width] = CORRECTIONS[mid];
    if (cp < first) hi = mid - 1;
    else if (cp > last) lo = mid + 1;
    else return width;
  }
  return undefined;
}

// The widget's packed character properties: width in bits 1-2, "joins the preceding" in bit 0.
const widthOf = (props: number) => (props >> 1) & 3;
const properties = (width: number, joins: boolean) => ((width & 3) << 1) | (joins ? 1 : 0);

/** The Unicode 11 provider of the add-on, taken without registering it. */
function unicode11(): IUnicodeVersionProvider {
  let provider: IUnicodeVersionProvider | null = null;
  const catcher = { unicode: { register: (p: IUnicodeVersionProvider) => (provider = p) } };
  new Unicode11Addon().activate(catcher as unknown as Terminal);
  if (!provider) throw new Error("the Unicode 11 add-on registered no widths");
  return provider;
}

export class LibcWidths implements IUnicodeVersionProvider {
  readonly version = LIBC_WIDTHS_VERSION;
  /** Corrected widths of the whole Basic Multilingual Plane, made on first use. */
  private bmp: Uint8Array | null = null;
  constructor(private readonly base: IUnicodeVersionProvider = unicode11()) {}

  /** The parser asks for every character it prints, so most of them are one table read. */
  wcwidth(cp: number): 0 | 1 | 2 {
    if (cp < 0x10000) return (this.bmp ?? this.fillBmp())[cp] as 0 | 1 | 2;
    return this.correctedWidth(cp);
  }

  /** The plain definition: the correction where there is one, the Unicode 11 table elsewhere. */
  correctedWidth(cp: number): 0 | 1 | 2 {
    return corrected(cp) ?? this.base.wcwidth(cp);
  }

  /** A zero-width character joins the one before it and takes on its width, as in the add-on. */
  charProperties(cp: number, preceding: number): number {
    let width: number = cp < 0x10000 ? (this.bmp ?? this.fillBmp())[cp] : this.correctedWidth(cp);
    if (width !== 0 || preceding === 0) return properties(width, false);
    const before = widthOf(preceding);
    if (before === 0) return properties(width, false);
    if (before > width) width = before;
    return properties(width, true);
  }

  private fillBmp(): Uint8Array {
    const table = new Uint8Array(0x10000);
    for (let cp = 0; cp < 0x10000; cp++) table[cp] = this.correctedWidth(cp);
    this.bmp = table;
    return table;
  }
}

/** One provider for every pane: it holds nothing of a terminal's, only the 64 KiB width table. */
let shared: LibcWidths | null = null;

/** Makes `term` measure characters like the C library. */
export function useLibcWidths(term: Terminal): void {
  term.unicode.register((shared ??= new LibcWidths()));
  term.unicode.activeVersion = LIBC_WIDTHS_VERSION;
}
