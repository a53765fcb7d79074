// Caps the text of every OSC control string (titles, directories, links) before the widget sees it.
//
// The widget buffers a control string whole before any handler runs: a 1 MiB title held the page
// for seconds and its memory for good. Past the cap, the rest of the string is dropped here, on
// the way in; the terminator still goes through, so the sequence ends where the program ended it.

/** As much as established terminals keep of a title. */
export const MAX_OSC_CHARS = 4096;

const enum State {
  Ground,
  Escape,
  Osc,
}

// What ends an OSC string: BEL, ESC (of ESC \ or of a new sequence), CAN and SUB.
const OSC_END = /[\x07\x1b\x18\x1a]/g;

export class OscCap {
  private state = State.Ground;
  private kept = 0;

  constructor(private readonly limit = MAX_OSC_CHARS) {}

  /** `text` with each OSC string cut at the limit; the state carries over between chunks. */
  pass(text: string): string {
    let pieces: string[] | null = null;
    let keepFrom = 0;
    let i = 0;
    while (i < text.length) {
      if (this.state === State.Ground) {
        const esc = text.indexOf("\x1b", i);
        if (esc < 0) break;
        this.state = State.Escape;
        i = esc + 1;
        continue;
      }
      if (this.state === State.Escape) {
        const c = text[i];
        if (c === "]") {
          this.state = State.Osc;
          this.kept = 0;
          i++;
        } else if (c === "\x1b") {
          i++;
        } else {
          this.state = State.Ground;
        }
        continue;
      }
      OSC_END.lastIndex = i;
      const found = OSC_END.exec(text);
      const end = found ? found.index : text.length;
      const room = this.limit - this.kept;
      if (end - i > room) {
        (pieces ??= []).push(text.slice(keepFrom, i + room));
        keepFrom = end;
        this.kept = this.limit;
      } else {
        this.kept += end - i;
      }
      if (!found) break;
      this.state = text[end] === "\x1b" ? State.Escape : State.Ground;
      i = end + 1;
    }
    if (pieces === null) return text;
    pieces.push(text.slice(keepFrom));
    return pieces.join("");
  }
}
