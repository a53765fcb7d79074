// Hears OSC 9;4 progress reports on a pane's widget; every other OSC 9 (a desktop notification) is
// left to the handlers registered before this one.

import type { IDisposable, Terminal } from "@xterm/xterm";
import { parseProgress, type ProgressTracker } from "./programProgress";

/** `replaying`: output drawn again after a restart is old news; a program still running reports again. */
export function installProgressReports(term: Terminal, tracker: ProgressTracker, replaying: () => boolean): IDisposable {
  return term.parser.registerOscHandler(9, (payload) => (replaying() ? parseProgress(payload) !== null : tracker.report(payload)));
}
