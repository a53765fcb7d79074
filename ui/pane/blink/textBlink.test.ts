// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { Terminal, type ITheme } from "@xterm/xterm";
import { blinkRuns, paletteColour } from "./blinkRuns";
import { BLINK_HALF_MS, TextBlink } from "./textBlink";

const theme: ITheme = { background: "#101010", foreground: "#e0e0e0", red: "#cc0000", blue: "#0000cc" };

/** A widget with the pane's blink attached: it also turns rapid blink into the cells' blink. */
function widget(focused = () => true) {
  const term = new Terminal({ cols: 20, rows: 4, allowProposedApi: true, theme });
  const blink = new TextBlink(term, { theme: () => theme, windowFocused: focused, visible: () => true });
  const write = (data: string) => new Promise<void>((resolve) => term.write(data, resolve));
  return { term, write, blink };
}

afterEach(() => vi.useRealTimers());

describe("blinking runs", () => {
  it.each([
    ["plain blink", "ab\x1b[5mBLINK\x1b[0mc", [{ row: 0, x: 2, width: 5, fill: "#101010" }]],
    ["rapid blink on a palette background", "\x1b[6;41mXY\x1b[0m", [{ row: 0, x: 0, width: 2, fill: "#cc0000" }]],
    ["inverse fills with the foreground", "\x1b[5;7mZ\x1b[0m", [{ row: 0, x: 0, width: 1, fill: "#e0e0e0" }]],
    ["a true-colour background", "\x1b[5;48;2;1;2;3mQ\x1b[0m", [{ row: 0, x: 0, width: 1, fill: "#010203" }]],
    ["a wide character counts its two cells", "\x1b[5m漢\x1b[0m", [{ row: 0, x: 0, width: 2, fill: "#101010" }]],
    ["a change of fill starts a new run", "\x1b[5mA\x1b[44mB\x1b[0m", [{ row: 0, x: 0, width: 1, fill: "#101010" }, { row: 0, x: 1, width: 1, fill: "#0000cc" }]],
    ["blink switched off and concealed text are left alone", "\x1b[5mA\x1b[25mB\x1b[5;8mC\x1b[0m", [{ row: 0, x: 0, width: 1, fill: "#101010" }]],
  ])("%s", async (_, text, want) => {
    const w = widget();
    await w.write(text);
    expect(blinkRuns(w.term.buffer.active, w.term.rows, theme)).toEqual(want);
  });

  it("knows the 256-colour cube and grey ramp", () => {
    expect([paletteColour(theme, 16), paletteColour(theme, 196), paletteColour(theme, 231), paletteColour(theme, 244)]).toEqual(["#000000", "#ff0000", "#ffffff", "#808080"]);
  });
});

describe("the beat", () => {
  it("starts only once a program asks, hides the runs every other beat, and stays lit without the focus", async () => {
    // The widget parses on its own timeouts; only the beat's interval is faked.
    vi.useFakeTimers({ toFake: ["setInterval", "clearInterval"] });
    let focused = true;
    const w = widget(() => focused);
    const blink = w.blink;
    const decorations = () => (w.term as unknown as { _core: { _decorationService: { decorations: Iterable<unknown> } } })._core._decorationService.decorations;
    const count = () => [...decorations()].length;

    await w.write("plain \x1b[38;5;5mtext\x1b[0m");
    vi.advanceTimersByTime(BLINK_HALF_MS * 3);
    expect(count()).toBe(0);

    await w.write("\r\n\x1b[1;5mON\x1b[0m");
    vi.advanceTimersByTime(BLINK_HALF_MS);
    expect(count()).toBe(1);
    vi.advanceTimersByTime(BLINK_HALF_MS);
    expect(count()).toBe(0);
    vi.advanceTimersByTime(BLINK_HALF_MS);
    expect(count()).toBe(1);

    focused = false;
    blink.follow();
    expect(count()).toBe(0);
    vi.advanceTimersByTime(BLINK_HALF_MS * 4);
    expect(count()).toBe(0);

    focused = true;
    blink.follow();
    vi.advanceTimersByTime(BLINK_HALF_MS);
    expect(count()).toBe(1);
    blink.dispose();
    expect(count()).toBe(0);
    expect(vi.getTimerCount()).toBe(0);
  });
});
