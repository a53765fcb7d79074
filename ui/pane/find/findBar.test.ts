// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import { Terminal } from "@xterm/xterm";
import { SearchAddon } from "@xterm/addon-search";
import { FindBar } from "./findBar";
import { CURRENT_MATCH_BACKGROUND, selectionRuns } from "./currentMatch";

describe("selectionRuns", () => {
  it.each<[string, { x: number; y: number }, { x: number; y: number }, [number, number, number][]]>([
    ["within a line", { x: 3, y: 7 }, { x: 9, y: 7 }, [[7, 3, 6]]],
    ["wrapped onto the next line", { x: 16, y: 2 }, { x: 4, y: 3 }, [[2, 16, 4], [3, 0, 4]]],
    ["ending at a line's start", { x: 18, y: 0 }, { x: 0, y: 1 }, [[0, 18, 2]]],
  ])("%s", (_name, start, end, want) => {
    expect(selectionRuns({ start, end }, 20)).toEqual(want);
  });
});

// jsdom has no media queries; the widget only listens for a change of the pixel ratio.
window.matchMedia ??= () =>
  ({ matches: false, addListener() {}, removeListener() {}, addEventListener() {}, removeEventListener() {} }) as unknown as MediaQueryList;

/** A real widget and search add-on behind a find bar with plain elements. */
async function findIn(text: string) {
  const term = new Terminal({ cols: 40, rows: 5, scrollback: 100, allowProposedApi: true });
  const search = new SearchAddon();
  term.loadAddon(search);
  // Opened: the selection, which the add-on moves from match to match, lives in the rendered widget.
  term.open(document.body.appendChild(document.createElement("div")));
  await new Promise<void>((resolve) => term.write(text, resolve));
  const findBar = document.createElement("div");
  const findField = document.createElement("input");
  const findCounter = document.createElement("span");
  findBar.append(findField, findCounter);
  findBar.style.display = "none";
  const decorations: { backgroundColor?: string; layer?: string; x?: number; width?: number; line: number }[] = [];
  const register = term.registerDecoration.bind(term);
  term.registerDecoration = (options) => {
    const d = register(options);
    if (d && options.layer === "top") {
      const entry = { ...options, line: options.marker.line };
      decorations.push(entry);
      d.onDispose(() => decorations.splice(decorations.indexOf(entry), 1));
    }
    return d;
  };
  const bar = new FindBar({ findBar, findField, findCounter }, async () => search, term);
  const typeTerm = (value: string) => {
    findField.value = value;
    findField.dispatchEvent(new Event("input"));
  };
  const key = (key: string, shiftKey = false) => findField.dispatchEvent(new KeyboardEvent("keydown", { key, shiftKey }));
  return { term, bar, typeTerm, key, counter: () => findCounter.textContent, decorations };
}

describe("FindBar", () => {
  it("starts at the match nearest the bottom, Enter moves up, and the current match has its own colour", async () => {
    const f = await findIn(Array.from({ length: 12 }, (_, i) => (i % 3 === 0 ? `x needle ${i}` : `line ${i}`)).join("\r\n"));
    f.bar.open();
    // The user's own selection does not decide where a new search starts.
    f.term.select(0, 0, 5);
    f.bar.close();
    f.bar.open();
    f.typeTerm("nee");
    await new Promise((r) => setTimeout(r, 0)); // the add-on arrives on first use
    expect(f.counter()).toBe("4/4");
    f.typeTerm("needle");
    expect(f.counter()).toBe("4/4"); // growing the term keeps the match
    expect(f.decorations).toEqual([expect.objectContaining({ line: 9, x: 2, width: 6, backgroundColor: CURRENT_MATCH_BACKGROUND, layer: "top" })]);
    f.key("Enter");
    expect(f.counter()).toBe("3/4");
    expect(f.decorations.map((d) => d.line)).toEqual([6]);
    f.key("Enter", true);
    expect(f.counter()).toBe("4/4");
    f.key("Escape");
    expect(f.decorations).toEqual([]);
  });
});
