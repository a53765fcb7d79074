// Prompt marks: one per prompt of the normal buffer, coloured by how the command typed there ended.

import type { IDecoration, IMarker } from "@xterm/xterm";

export type MarkState = "idle" | "ok" | "fail";

/** A place in the buffer that follows its line as the buffer scrolls. */
export interface MarkedPlace {
  marker: IMarker;
  col: number;
}

export interface CommandMark {
  marker: IMarker;
  element: HTMLElement | null;
  state: MarkState;
  /** Where the command line begins: the cursor when the first key after the prompt was typed. */
  input?: MarkedPlace;
  /** Where the command's output began (its start report) and, once it ended, ended. */
  output?: { start: MarkedPlace; end?: MarkedPlace };
}

/** What the marks need of the terminal widget. */
export interface MarkTerminal {
  registerMarker(offset?: number): IMarker | undefined;
  registerDecoration(options: { marker: IMarker; x?: number; width?: number; layer?: "bottom" | "top" }): IDecoration | undefined;
  viewportTop(): number;
  /** The cursor's row within the screen. */
  cursorRow(): number;
  /** The cursor's column. */
  cursorCol?(): number;
  scrollToLine(line: number): void;
  scrollToBottom(): void;
}

/**
 * Where a prompt jump goes from the viewport's top line: a mark's line, "bottom", or null
 * for no move. Lines are in prompt order, oldest first.
 */
export function promptJumpTarget(lines: readonly number[], top: number, direction: "previous" | "next"): number | "bottom" | null {
  if (lines.length === 0) return null;
  if (direction === "previous") {
    let target: number | null = null;
    for (const line of lines) if (line >= 0 && line < top) target = line;
    return target;
  }
  for (const line of lines) if (line > top) return line;
  return "bottom";
}

/** The state a command's end report gives its prompt; a report without status counts as success. */
export function endState(status: string | undefined): MarkState {
  return status !== undefined && status !== "0" ? "fail" : "ok";
}

export class CommandMarks {
  readonly marks: CommandMark[] = [];
  /** Set by the first command-start report: from then on the shell reports every command. */
  private commandSeen = false;
  private commandSincePrompt = false;
  /** The mark of the latest prompt while its line lives; a command's end colours only this one. */
  private current: CommandMark | null = null;
  /**
   * The screen row where a prompt whose line was erased (Ctrl+L clears the screen and redraws
   * the prompt without a new report) is drawn again, until the next write places its new mark.
   */
  private erasedPromptRow: number | null = null;
  private remarked: CommandMark | null = null;

  constructor(private readonly term: MarkTerminal) {}

  /** One OSC 133 payload ("A", "C", "D" or "D;status") from the normal buffer. */
  report(payload: string): void {
    const cut = payload.indexOf(";");
    const kind = cut < 0 ? payload : payload.slice(0, cut);
    const status = cut < 0 ? undefined : payload.slice(cut + 1);
    if (kind === "A") this.promptStarted();
    else if (kind === "C") {
      this.commandSeen = true;
      this.commandSincePrompt = true;
      const start = this.current && !this.current.output ? this.place() : null;
      if (start) this.current!.output = { start };
    } else if (kind === "D") this.commandEnded(status);
  }

  /**
   * The user typed into the pane. The first key after a prompt is typed where the prompt ends:
   * that is where the command line begins.
   */
  typed(): void {
    const mark = this.current;
    if (!mark || mark.input || this.commandSincePrompt) return;
    mark.input = this.place() ?? undefined;
  }

  jump(direction: "previous" | "next"): void {
    const target = promptJumpTarget(
      this.marks.map((m) => m.marker.line),
      this.term.viewportTop(),
      direction,
    );
    if (target === "bottom") this.term.scrollToBottom();
    else if (target !== null) this.term.scrollToLine(target);
  }

  /**
   * The whole screen is being erased. A prompt still waiting for its command is about to be drawn
   * again where the cursor is; its old line may live on in the scrollback with its old mark, which
   * no command's end colours any more.
   */
  screenErased(): void {
    if (!this.current || this.commandSincePrompt) return;
    this.current = null;
    this.erasedPromptRow = this.term.cursorRow();
  }

  /** After each write in the normal buffer: a prompt drawn again after a clear is marked again. */
  afterWrite(): void {
    if (this.erasedPromptRow === null) return;
    const row = this.erasedPromptRow;
    this.erasedPromptRow = null;
    if (this.addMark(row - this.term.cursorRow())) this.remarked = this.current;
  }

  private promptStarted(): void {
    this.erasedPromptRow = null;
    const remarked = this.remarked;
    this.remarked = null;
    if (!this.addMark(0)) return;
    // A prompt marked again after a clear and then reported by the shell on the same line: one mark.
    if (remarked && remarked.marker.line === this.current?.marker.line) remarked.marker.dispose();
    this.commandSincePrompt = false;
  }

  /** A new idle mark `offset` lines from the cursor's line; it becomes the current prompt's mark. */
  private addMark(offset: number): boolean {
    const marker = this.term.registerMarker(offset);
    if (!marker) return false;
    const mark: CommandMark = { marker, element: null, state: "idle" };
    this.marks.push(mark);
    this.current = mark;
    // The line left the scrollback (or the buffer was cleared): jumps skip it from now on.
    marker.onDispose(() => {
      const i = this.marks.indexOf(mark);
      if (i >= 0) this.marks.splice(i, 1);
      if (this.current !== mark) return;
      this.current = null;
      // Erased while the shell still waits at this prompt: it is about to be drawn again here.
      if (!this.commandSincePrompt) this.erasedPromptRow = this.term.cursorRow();
    });
    const decoration = this.term.registerDecoration({ marker, x: 0, width: 1, layer: "top" });
    decoration?.onRender((element) => {
      mark.element = element;
      element.classList.add("torvo-cmd-mark");
      element.dataset.state = mark.state;
    });
    return true;
  }

  private commandEnded(status: string | undefined): void {
    // With the prompt's line gone there is nothing to colour; an older prompt is never coloured.
    const mark = this.current;
    if (!mark) return;
    // An empty command line: the prompt ends without a command and its mark stays idle.
    if (this.commandSeen && !this.commandSincePrompt) return;
    mark.state = endState(status);
    if (mark.element) mark.element.dataset.state = mark.state;
    if (mark.output && !mark.output.end) mark.output.end = this.place() ?? undefined;
  }

  /** The cursor's place, marked so that it follows its line. */
  private place(): MarkedPlace | null {
    const marker = this.term.registerMarker(0);
    return marker ? { marker, col: this.term.cursorCol?.() ?? 0 } : null;
  }
}
