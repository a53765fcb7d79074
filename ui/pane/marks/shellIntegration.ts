// Registers the shell's reports on a pane's widget: directory (OSC 7), prompt marks (OSC 133), title.

import type { IDisposable, Terminal } from "@xterm/xterm";
import { CommandMarks } from "./commandMarks";
import { cwdFromOsc7 } from "./osc7";

export interface ShellReports {
  setCwd(cwd: string): void;
  /** A trimmed, non-empty title; "" when a full-screen program that may have set one ends. */
  setTitle(title: string): void;
  /** A command ended or a new prompt began: whatever the last command showed is over. */
  promptShown?(): void;
}

/** Ignores a registration the widget refuses: the pane works without it. */
function tryRegister(subs: IDisposable[], register: () => IDisposable): void {
  try {
    subs.push(register());
  } catch {
    // an older widget without this hook
  }
}

export class ShellIntegration {
  readonly marks: CommandMarks;
  private readonly subs: IDisposable[] = [];
  private alternateSeen = false;

  constructor(
    term: Terminal,
    reports: ShellReports,
  ) {
    this.marks = new CommandMarks({
      registerMarker: (offset) => term.registerMarker(offset),
      registerDecoration: (options) => term.registerDecoration(options),
      viewportTop: () => term.buffer.active.viewportY,
      cursorRow: () => term.buffer.active.cursorY,
      cursorCol: () => term.buffer.active.cursorX,
      scrollToLine: (line) => term.scrollToLine(line),
      scrollToBottom: () => term.scrollToBottom(),
    });
    const alternate = () => term.buffer.active.type === "alternate";

    // Each handler answers false so that other handlers of the same report still see it.
    tryRegister(this.subs, () =>
      term.parser.registerOscHandler(7, (payload) => {
        const cwd = cwdFromOsc7(payload);
        if (cwd !== null) reports.setCwd(cwd);
        return false;
      }),
    );
    tryRegister(this.subs, () =>
      term.parser.registerOscHandler(133, (payload) => {
        // Marks never refer to a full-screen program's screen.
        if (!alternate()) this.marks.report(payload);
        if (payload.startsWith("A") || payload.startsWith("D")) reports.promptShown?.();
        return false;
      }),
    );
    // Ctrl+L erases the screen (its rows may be kept in the scrollback) and draws the prompt again.
    tryRegister(this.subs, () =>
      term.parser.registerCsiHandler({ final: "J" }, (params) => {
        if (params[0] === 2 && !alternate()) this.marks.screenErased();
        return false;
      }),
    );
    tryRegister(this.subs, () =>
      term.onTitleChange((title) => {
        const trimmed = title.trim();
        if (trimmed !== "") reports.setTitle(trimmed);
      }),
    );
    // The title a full-screen program set goes with it; the tab falls back to the directory.
    // A prompt the shell drew again after clearing the screen gets its mark back.
    tryRegister(this.subs, () =>
      term.onWriteParsed(() => {
        if (alternate()) {
          this.alternateSeen = true;
          return;
        }
        this.marks.afterWrite();
        if (this.alternateSeen) {
          this.alternateSeen = false;
          reports.setTitle("");
        }
      }),
    );
  }

  dispose(): void {
    for (const s of this.subs.splice(0)) s.dispose();
  }
}
