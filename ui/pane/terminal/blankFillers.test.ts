// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import { Terminal } from "@xterm/xterm";
import { installBlankFillers } from "./blankFillers";
import { useLibcWidths } from "./libcWidths";

/** The text of each span the default renderer draws the first row with. */
async function drawnSpans(text: string, fix: boolean): Promise<{ term: Terminal; spans: string[] }> {
  window.matchMedia ??= (() => ({ matches: false, addListener() {}, removeListener() {}, addEventListener() {}, removeEventListener() {} })) as unknown as typeof window.matchMedia;
  const term = new Terminal({ cols: 40, rows: 4, allowProposedApi: true });
  useLibcWidths(term);
  if (fix) installBlankFillers(term);
  const box = document.body.appendChild(document.createElement("div"));
  term.open(box);
  // The cursor moves away: its cell would be drawn as a span of its own.
  await new Promise<void>((done) => term.write(text + "\x1b[4;1H", done));
  (term as unknown as { _core: { _renderService: { _renderRows(a: number, b: number): void } } })._core._renderService._renderRows(0, 3);
  const row = box.querySelector(".xterm-rows")!.children[0];
  return { term, spans: Array.from(row.children, (s) => s.textContent ?? "") };
}

describe("characters drawn as blanks", () => {
  // A two-cell blank is one space spread over both cells, as the renderer draws wide characters.
  it.each([
    ["soft hyphens", "co\u00adop\u00aderate", "co op erate", 11],
    ["halfwidth Hangul filler", "a\uffa0b", "a b", 3],
    ["Hangul filler, two cells", "a\u3164b", "a b", 4],
    ["Hangul choseong filler, two cells", "a\u115fb", "a b", 4],
  ])("%s: drawn as blanks, copied as they are", async (_name, text, drawn, cells) => {
    const { term, spans } = await drawnSpans(text, true);
    expect(spans.join("")).toBe(drawn);
    const line = term.buffer.active.getLine(0)!;
    expect(line.translateToString(true)).toBe(text);
    expect(line.getCell(cells - 1)!.getChars()).toBe(text.at(-1));
  }, 30000);

  it("without the fix the widget draws them as they are", async () => {
    expect((await drawnSpans("co\u00adop", false)).spans.join("")).toBe("co\u00adop");
  });

  it("covers a renderer made after installation", async () => {
    const { term, spans } = await drawnSpans("x", true);
    expect(spans).toEqual(["x"]);
    const core = (term as unknown as { _core: { _renderService: { setRenderer(r: unknown): void }; _createRenderer(): unknown } })._core;
    core._renderService.setRenderer(core._createRenderer());
    await new Promise<void>((done) => term.write("\x1b[H\u00ad!\x1b[4;1H", done));
    (term as unknown as { _core: { _renderService: { _renderRows(a: number, b: number): void } } })._core._renderService._renderRows(0, 3);
    expect(term.element!.querySelector(".xterm-rows")!.children[0].textContent).toBe(" !");
  });
});
