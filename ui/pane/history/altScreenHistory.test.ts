import { describe, expect, it } from "vitest";
import { AltScreenHistory, detectScroll, takeSnapshot, withoutTrailingBlank } from "./altScreenHistory";

describe("detectScroll", () => {
  it.each<[string, string[], string[], number]>([
    ["empty previous", [], [], 0],
    ["sizes differ", ["a", "b"], ["b", "c", "d"], 0],
    ["moved up one", ["a", "b", "c", "d"], ["b", "c", "d", "e"], 1],
    ["moved up two", ["a", "b", "c", "d"], ["c", "d", "e", "f"], 2],
    ["moved by all but one line", ["a", "b", "c", "d"], ["d", "x", "y", "z"], 3],
    ["a whole new screen", ["a", "b", "c", "d"], ["w", "x", "y", "z"], 0],
    ["redrawn in place", ["a", "b", "c", "d"], ["a", "B", "c", "d"], 0],
    ["smallest k wins", ["x", "x", "y", "x", "x"], ["y", "x", "x", "q", "q"], 2],
    ["last line must reappear", ["a", "b", "c"], ["b", "q", "r"], 0],
    ["an unchanged screen did not move", ["", "", ""], ["", "", ""], 0],
    ["an unchanged repeating screen did not move", ["y", "y", "y"], ["y", "y", "y"], 0],
    ["lines printed above an empty cursor row", ["1", "2", "3", ""], ["3", "4", "5", ""], 2],
    ["a blank screen gains its first lines", ["", "", ""], ["a", "b", ""], 0],
    ["a screen still filling up", ["a", "b", "", ""], ["a", "b", "c", ""], 0],
  ])("%s", (_name, prev, cur, k) => {
    expect(detectScroll(prev, cur)).toBe(k);
  });
});

describe("snapshot helpers", () => {
  it("fills rows the buffer lacks with empty lines and trims trailing blank rows", () => {
    expect(takeSnapshot(3, (i) => (i === 0 ? "top" : undefined))).toEqual(["top", "", ""]);
    expect(withoutTrailingBlank(["a", "", "b", "  ", ""])).toEqual(["a", "", "b"]);
    expect(withoutTrailingBlank(["", " "])).toEqual([]);
  });
});

/** A fake alternate screen driven like a program that prints lines and scrolls. */
function screen(rows: number) {
  let lines: string[] = Array(rows).fill("");
  let cursor = 0;
  return {
    /** Text then a newline, as programs print: the cursor waits on the next, empty row. */
    print(text: string) {
      lines[cursor] = text;
      if (cursor < rows - 1) cursor++;
      else lines = [...lines.slice(1), ""];
    },
    clear() {
      lines = Array(rows).fill("");
      cursor = 0;
    },
    snapshot: () => [...lines],
  };
}

function harness(opts: { rows?: number; limit?: number } = {}) {
  const scr = screen(opts.rows ?? 24);
  const st = { enabled: true, alt: false };
  const frames: (() => void)[] = [];
  const replays: string[][] = [];
  const history = new AltScreenHistory({
    enabled: () => st.enabled,
    alternateActive: () => st.alt,
    snapshot: scr.snapshot,
    limit: () => opts.limit ?? 1000,
    requestFrame: (cb) => frames.push(cb),
    cancelFrame: (h) => {
      frames[h - 1] = () => {};
    },
    replay: (lines) => replays.push(lines) > 0,
  });
  const parsed = () => {
    history.onWriteParsed();
    // each write's parse is followed by an animation frame
    const pending = frames.splice(0);
    pending.forEach((f) => f());
  };
  return { scr, st, history, replays, parsed, frames };
}

describe("AltScreenHistory", () => {
  it("keeps the lines that scrolled off plus the last screen, without its blank tail", () => {
    const h = harness();
    h.st.alt = true;
    h.parsed(); // entered: first snapshot
    for (let i = 1; i <= 100; i++) {
      h.scr.print(`line ${i}`);
      h.parsed();
    }
    h.st.alt = false;
    h.parsed();
    expect(h.replays).toHaveLength(1);
    const lines = h.replays[0];
    expect(lines.slice(0, 3)).toEqual(["line 1", "line 2", "line 3"]);
    expect(lines).toHaveLength(100);
    expect(lines[99]).toBe("line 100");

    // A second program that only redraws in place leaves nothing.
    h.st.alt = true;
    h.scr.clear();
    h.parsed();
    h.scr.print("static");
    h.parsed();
    h.st.alt = false;
    h.parsed();
    expect(h.replays).toHaveLength(1);
  });

  it("compares at most once per frame while the alternate screen is active", () => {
    const h = harness();
    h.st.alt = true;
    h.history.onWriteParsed();
    h.history.onWriteParsed();
    h.history.onWriteParsed();
    expect(h.frames).toHaveLength(1);
  });

  it("keeps only the newest lines beyond the limit", () => {
    const h = harness({ rows: 5, limit: 3 });
    h.st.alt = true;
    h.parsed();
    for (let i = 1; i <= 12; i++) {
      h.scr.print(`l${i}`);
      h.parsed();
    }
    h.st.alt = false;
    h.parsed();
    // l1..l8 scrolled off; the newest 3 are kept; then the last screen l9..l12.
    expect(h.replays[0]).toEqual(["l6", "l7", "l8", "l9", "l10", "l11", "l12"]);
  });

  it("after a resize starts comparing again from the next snapshot", () => {
    const h = harness({ rows: 4 });
    h.st.alt = true;
    h.parsed();
    for (let i = 1; i <= 6; i++) {
      h.scr.print(`a${i}`);
      h.parsed();
    }
    h.history.dropSnapshot();
    h.parsed(); // new reference snapshot, nothing compared
    h.scr.print("a7");
    h.parsed();
    h.st.alt = false;
    h.parsed();
    expect(h.replays[0]).toEqual(["a1", "a2", "a3", "a4", "a5", "a6", "a7"]);
  });

  it("with the setting off captures and writes nothing", () => {
    const h = harness({ rows: 3 });
    h.st.enabled = false;
    h.st.alt = true;
    h.parsed();
    for (let i = 1; i <= 10; i++) {
      h.scr.print(`x${i}`);
      h.parsed();
    }
    h.st.alt = false;
    h.parsed();
    expect(h.replays).toEqual([]);
    expect(h.frames).toEqual([]);
  });
});
