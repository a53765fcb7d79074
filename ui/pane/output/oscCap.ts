// Caps the text of every OSC control string (titles, directories, links, clipboard writes) before
// the widget sees it.
//
// The widget buffers a control string whole before any handler runs: a 1 MiB title held the page
// for seconds and its memory for good. Past the cap, the rest of the string is dropped here, on
// the way in. A title cut short is still a title, so it keeps its terminator and is shown cut.
// Any other string cut short would say something else (another directory, another link, part of
// a copy), so it is aborted instead: a CAN ends it unheard, and its rest and terminator go.

import { OSC52_MAX_BYTES } from "./osc52Clipboard";
import { MAX_OSC1337_CHARS } from "../images/imageLimits";

/** As much as established terminals keep of a title. */
export const MAX_OSC_CHARS = 4096;

/** A clipboard write holds up to its own limit in base64, after "52;" and its target. */
export const MAX_OSC52_CHARS = Math.ceil(OSC52_MAX_BYTES / 3) * 4 + 64;

const enum State {
  Ground,
  Escape,
  Osc,
  /** Dropping an aborted string up to its terminator. */
  Drop,
  /** An ESC inside an aborted string: ESC \ ends it, anything else starts a new sequence. */
  DropEscape,
}

// What ends an OSC string: BEL, ESC (of ESC \ or of a new sequence), CAN and SUB.
const OSC_END = /[\x07\x1b\x18\x1a]/g;
const CAN = "\x18";

const isTitle = (ident: string) => ident === "0" || ident === "1" || ident === "2";

export class OscCap {
  private state = State.Ground;
  private kept = 0;
  /** The string's leading number, read until its first non-digit. */
  private ident = "";
  private identDone = false;

  constructor(
    private readonly limit = MAX_OSC_CHARS,
    private readonly clipboardLimit = MAX_OSC52_CHARS,
    /** Whether inline files (OSC 1337) may hold a whole image; otherwise they are capped as any string. */
    private readonly imagesWanted: () => boolean = () => false,
  ) {}

  /** `text` with each OSC string capped; the state carries over between chunks. */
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
          this.ident = "";
          this.identDone = false;
          i++;
        } else if (c === "\x1b") {
          i++;
        } else {
          this.state = State.Ground;
        }
        continue;
      }
      if (this.state === State.Drop || this.state === State.DropEscape) {
        if (this.state === State.DropEscape) {
          this.state = State.Ground;
          if (text[i] === "\\") {
            keepFrom = ++i;
          } else {
            // The ESC began a new sequence: it goes through, read again from the Escape state.
            (pieces ??= []).push("\x1b");
            keepFrom = i;
            this.state = State.Escape;
          }
          continue;
        }
        OSC_END.lastIndex = i;
        const found = OSC_END.exec(text);
        if (!found) {
          keepFrom = text.length;
          break;
        }
        this.state = text[found.index] === "\x1b" ? State.DropEscape : State.Ground;
        i = found.index + 1;
        keepFrom = i;
        continue;
      }
      OSC_END.lastIndex = i;
      const found = OSC_END.exec(text);
      const end = found ? found.index : text.length;
      for (let j = i; !this.identDone && j < end; j++) {
        const c = text[j];
        if (c >= "0" && c <= "9" && this.ident.length < 8) this.ident += c;
        else this.identDone = true;
      }
      const limit = this.limitFor(this.ident);
      const room = limit - this.kept;
      if (end - i > room) {
        (pieces ??= []).push(text.slice(keepFrom, i + room));
        if (!isTitle(this.ident)) {
          pieces.push(CAN);
          this.state = State.Drop;
          keepFrom = i = i + room;
          continue;
        }
        keepFrom = end;
        this.kept = limit;
      } else {
        this.kept += end - i;
      }
      if (!found) break;
      this.state = text[end] === "\x1b" ? State.Escape : State.Ground;
      i = end + 1;
    }
    if (pieces === null) return keepFrom === 0 ? text : text.slice(keepFrom);
    pieces.push(text.slice(keepFrom));
    return pieces.join("");
  }

  private limitFor(ident: string): number {
    if (ident === "52") return this.clipboardLimit;
    if (ident === "1337" && this.imagesWanted()) return Math.max(this.limit, MAX_OSC1337_CHARS);
    return this.limit;
  }
}
