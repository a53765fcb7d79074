// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import { Terminal } from "@xterm/xterm";
import { ShellIntegration } from "./shellIntegration";
import { installClearKeepsScreen } from "../terminal/clearKeepsScreen";
import { widgetInternals } from "../terminal/widgetInternals";

const osc = (body: string) => `\x1B]${body}\x07`;
/** What an integrated shell sends around a prompt. */
const prompt = (status: number | null) => `${status === null ? "" : osc(`133;D;${status}`)}${osc("133;A")}$ `;
const command = (line: string) => `${line}\r\n${osc("133;C")}`;
/** Ctrl+L in bash and zsh: home, erase the screen, draw the prompt again (no new report). */
const CLEAR_AND_REDRAW = "\x1B[H\x1B[2J$ ";

function pane(keepsClearedScreen = false) {
  const term = new Terminal({ cols: 30, rows: 6, allowProposedApi: true });
  if (keepsClearedScreen) installClearKeepsScreen(term, widgetInternals(term)!);
  const cwds: string[] = [];
  const shell = new ShellIntegration(term, { setCwd: (c) => cwds.push(c), setTitle: () => {} });
  const write = (data: string) => new Promise<void>((resolve) => term.write(data, resolve));
  const marks = () => shell.marks.marks.map((m) => ({ line: m.marker.line, state: m.state }));
  return { term, write, marks, cwds };
}

describe("marks across a cleared screen", () => {
  it("a prompt drawn again after Ctrl+L is marked on its new line and gets its command's status", async () => {
    const p = pane();
    await p.write(prompt(null) + command("false") + prompt(1));
    expect(p.marks()).toEqual([{ line: 0, state: "fail" }, { line: 1, state: "idle" }]);
    await p.write(CLEAR_AND_REDRAW);
    // The erased prompt's mark is back, on the row the prompt is drawn on now.
    expect(p.marks()).toEqual([{ line: 0, state: "idle" }]);
    await p.write(command("true") + prompt(0) + command("sh -c 'exit 3'") + prompt(3));
    expect(p.marks()).toEqual([{ line: 0, state: "ok" }, { line: 1, state: "fail" }, { line: 2, state: "idle" }]);
  });

  it("with the cleared screen kept in the scrollback, Ctrl+L marks the redrawn prompt, which takes the next status", async () => {
    const p = pane(true);
    await p.write(prompt(null) + command("false") + prompt(1));
    await p.write(CLEAR_AND_REDRAW);
    const top = p.term.buffer.active.baseY;
    expect(top).toBeGreaterThan(0);
    // The old prompt keeps its mark in the scrollback; the redrawn one has its own.
    expect(p.marks()).toEqual([{ line: 0, state: "fail" }, { line: 1, state: "idle" }, { line: top, state: "idle" }]);
    await p.write(command("true") + prompt(0));
    expect(p.marks().slice(-2)).toEqual([{ line: top, state: "ok" }, { line: top + 1, state: "idle" }]);
  });

  it("a command that clears the screen colours no older prompt, and the next prompt is marked once", async () => {
    const p = pane();
    await p.write(prompt(null) + command("true") + prompt(0));
    await p.write(command("clear") + "\x1B[H\x1B[2J\x1B[3J");
    await p.write(prompt(0));
    expect(p.marks()).toEqual([{ line: 0, state: "idle" }]);
    await p.write(command("false") + prompt(1));
    expect(p.marks()).toEqual([{ line: 0, state: "fail" }, { line: 1, state: "idle" }]);
  });

  it("without command-start reports, a cleared prompt marked again and then reported keeps one mark", async () => {
    const p = pane();
    await p.write(prompt(null) + "clear\r\n");
    await p.write("\x1B[H\x1B[2J");
    await p.write(prompt(0));
    expect(p.marks()).toEqual([{ line: 0, state: "idle" }]);
  });
});
