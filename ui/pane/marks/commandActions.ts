// Copying and selecting a command's output or its command line, from the keyboard, the palette and Shift+click on a mark.

import type { IBufferRange, Terminal } from "@xterm/xterm";
import type { CommandMark } from "./commandMarks";
import { commandInView, commandLineRange, lastCommand, outputRange } from "./commandOutput";

export interface CommandActionsDeps {
  term: Terminal;
  marks(): readonly CommandMark[];
  /** The range's text with the tabs the program printed; null when it holds none. */
  rangeText(range: IBufferRange): string | null;
  copy(text: string): void;
  notify(message: string): void;
}

/** The range as copied text: wrapped rows joined, trailing blanks dropped, as a selection copies. */
export function readRange(term: Terminal, range: IBufferRange): string {
  // Marks live on the normal screen, whichever screen is showing.
  const buffer = term.buffer.normal;
  const parts: string[] = [];
  for (let y = range.start.y; y <= range.end.y; y++) {
    const line = buffer.getLine(y);
    const text = line?.translateToString(true, y === range.start.y ? range.start.x : 0, y === range.end.y ? range.end.x : term.cols) ?? "";
    if (y > range.start.y && line?.isWrapped) parts[parts.length - 1] += text;
    else parts.push(text);
  }
  return parts.join("\n").replace(/\u00a0/g, " ");
}

export class CommandActions {
  constructor(private readonly d: CommandActionsDeps) {}

  copyLastOutput(): void {
    const mark = lastCommand(this.d.marks());
    if (!mark) return this.d.notify("No command output to copy");
    const range = outputRange(mark, this.cursor(), this.d.term.cols);
    if (!range) return this.d.notify("The last command printed nothing");
    this.d.copy(this.text(range));
  }

  copyLastCommand(): void {
    const mark = lastCommand(this.d.marks());
    const range = mark && commandLineRange(mark, this.d.term.cols);
    if (!range) return this.d.notify("No command line to copy");
    this.d.copy(this.text(range).trim());
  }

  /** Selects the output of the command in view (the one last jumped to), or of a given mark's command. */
  selectOutput(mark?: CommandMark): void {
    const term = this.d.term;
    const buffer = term.buffer.active;
    if (buffer.type !== "normal") return this.d.notify("No command output to select while a full-screen program runs");
    const target = mark ?? commandInView(this.d.marks(), buffer.viewportY, buffer.baseY);
    const range = target && outputRange(target, this.cursor(), term.cols);
    if (!range) return this.d.notify("No command output to select");
    const length = (range.end.y - range.start.y) * term.cols + range.end.x - range.start.x;
    term.select(range.start.x, range.start.y, length);
    if (range.start.y < buffer.viewportY || range.start.y >= buffer.viewportY + term.rows) term.scrollToLine(range.start.y);
  }

  private text(range: IBufferRange): string {
    const normal = this.d.term.buffer.active.type === "normal";
    return (normal ? this.d.rangeText(range) : null) ?? readRange(this.d.term, range);
  }

  private cursor() {
    const b = this.d.term.buffer.normal;
    return { line: b.baseY + b.cursorY, col: b.cursorX };
  }
}

/** Shift+click on a prompt's mark (its line's first cell) selects that command's output. */
export function installMarkClicks(host: HTMLElement, term: Terminal, marks: () => readonly CommandMark[], select: (mark: CommandMark) => void): () => void {
  const onDown = (e: MouseEvent) => {
    if (!e.shiftKey || e.button !== 0 || e.ctrlKey || e.altKey || e.metaKey) return;
    if (term.buffer.active.type !== "normal") return;
    const screen = host.querySelector(".xterm-screen");
    if (!screen) return;
    const r = screen.getBoundingClientRect();
    if (r.width === 0 || r.height === 0) return;
    const col = Math.floor(((e.clientX - r.left) * term.cols) / r.width);
    const row = Math.floor(((e.clientY - r.top) * term.rows) / r.height);
    if (col !== 0 || row < 0 || row >= term.rows) return;
    const line = term.buffer.active.viewportY + row;
    const mark = marks().find((m) => m.marker.line === line);
    if (!mark) return;
    e.preventDefault();
    e.stopPropagation();
    select(mark);
  };
  host.addEventListener("mousedown", onDown, true);
  return () => host.removeEventListener("mousedown", onDown, true);
}
