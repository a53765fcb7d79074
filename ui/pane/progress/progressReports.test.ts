// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import { Terminal } from "@xterm/xterm";
import { ShellIntegration } from "../marks/shellIntegration";
import { ProgressTracker, type Progress } from "./programProgress";
import { installProgressReports } from "./progressReports";

function pane(replaying = false) {
  const term = new Terminal({ cols: 30, rows: 6, allowProposedApi: true });
  // A notification handler registered first, as the desktop notifications are.
  const notifications: string[] = [];
  term.parser.registerOscHandler(9, (text) => {
    notifications.push(text);
    return true;
  });
  const seen: (Progress | null)[] = [];
  const tracker = new ProgressTracker((p) => seen.push(p));
  new ShellIntegration(term, { setCwd: () => {}, setTitle: () => {}, promptShown: () => tracker.promptShown() });
  installProgressReports(term, tracker, () => replaying);
  const write = (data: string) => new Promise<void>((resolve) => term.write(data, resolve));
  return { write, seen, notifications, tracker };
}

describe("progress reports on the widget", () => {
  it("takes 9;4 in both terminators, leaves plain OSC 9 to the notifications, and ends at the next prompt", async () => {
    const p = pane();
    await p.write("\x1b]9;4;1;20\x07\x1b]9;Build done\x1b\\\x1b]9;4;2\x1b\\");
    expect(p.seen).toEqual([{ state: "value", value: 20 }, { state: "error", value: 20 }]);
    expect(p.notifications).toEqual(["Build done"]);
    await p.write("\x1b]133;D;1\x07\x1b]133;A\x07$ ");
    expect(p.seen.at(-1)).toBeNull();
    p.tracker.dispose();
  });

  it("ignores progress in output drawn again after a restart, and does not pass it on as a notification", async () => {
    const p = pane(true);
    await p.write("\x1b]9;4;3\x07");
    expect(p.seen).toEqual([]);
    expect(p.notifications).toEqual([]);
  });
});
