// Prompt marks: one per prompt of the normal buffer, coloured by how the command typed there ended.

import type { IDecoration, IMarker } from "@xterm/xterm";

export type MarkState = "idle" | "ok" | "fail";

export interface CommandMark {
  marker: IMarker;
  element: HTMLElement | null;
  state: MarkState;
}

/** What the marks need of the terminal widget. */
export interface MarkTerminal {
  registerMarker(offset?: number): IMarker | undefined;
  registerDecoration(options: { marker: IMarker; x?: number; width?: number; layer?: "bottom" | "top" }): IDecoration | undefined;
  viewportTop(): number;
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
    } else if (kind === "D") this.commandEnded(status);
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

  private promptStarted(): void {
    const marker = this.term.registerMarker(0);
    if (!marker) return;
    const mark: CommandMark = { marker, element: null, state: "idle" };
    this.marks.push(mark);
    // The line left the scrollback (or the buffer was cleared): jumps skip it from now on.
    marker.onDispose(() => {
      const i = this.marks.indexOf(mark);
      if (i >= 0) this.marks.splice(i, 1);
    });
    const decoration = this.term.registerDecoration({ marker, x: 0, width: 1, layer: "top" });
    decoration?.onRender((element) => {
      mark.element = element;
      element.classList.add("torvo-cmd-mark");
      element.dataset.state = mark.state;
    });
    this.commandSincePrompt = false;
  }

  private commandEnded(status: string | undefined): void {
    const mark = this.marks[this.marks.length - 1];
    if (!mark) return;
    // An empty command line: the prompt ends without a command and its mark stays idle.
    if (this.commandSeen && !this.commandSincePrompt) return;
    mark.state = endState(status);
    if (mark.element) mark.element.dataset.state = mark.state;
  }
}
