// Output written again after the page restarted (a running session's recent output) must not be
// answered again: its queries were answered when the program asked them, and a second answer
// reaches the program as typed input (vim takes a mode report's final "y" for yank). While such
// a write is parsed, the widget's answers are dropped; what the user types still passes.

import type { IDisposable, Terminal } from "@xterm/xterm";
import type { WidgetInternals } from "./widgetInternals";

export interface UnansweredWrites extends IDisposable {
  /** Writes `text` into the widget with every answer to the queries in it dropped. */
  write(text: string): void;
  /** Whether such a text is still being parsed. */
  readonly parsing: boolean;
}

/**
 * Wraps the widget's data event outermost, so it is installed after every other answer fix: an
 * answer any of them holds back or rewrites is dropped before it gets there.
 */
export function installUnansweredWrites(term: Terminal, internals: WidgetInternals): UnansweredWrites {
  const core = internals.coreService;
  const send = core.triggerDataEvent;
  // Writes are parsed in order, so counting the ones not yet parsed brackets exactly their text.
  let unparsed = 0;
  core.triggerDataEvent = function (data, wasUserInput) {
    if (unparsed > 0 && !wasUserInput) return;
    send.call(this, data, wasUserInput);
  };
  return {
    write(text) {
      unparsed++;
      term.write(text, () => unparsed--);
    },
    get parsing() {
      return unparsed > 0;
    },
    dispose() {
      core.triggerDataEvent = send;
    },
  };
}
