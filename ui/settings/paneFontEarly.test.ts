import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { loadPaneFontEarly } from "./paneFontEarly";

const settings = { fontFamily: 'My "Mono"', fontSize: 15 };

/** Resolves to how many ms passed when `p` settled, or "pending" after `ms`. */
async function settledAfter(p: Promise<unknown>, ms: number): Promise<number | "pending"> {
  let at: number | "pending" = "pending";
  const start = Date.now();
  void p.then(() => (at = Date.now() - start));
  await vi.advanceTimersByTimeAsync(ms);
  return at;
}

describe("loadPaneFontEarly", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it("asks for the chosen family alone, at its size, as one quoted name", () => {
    const load = vi.fn(() => new Promise<FontFace[]>(() => {}));
    void loadPaneFontEarly({ load }, settings, 100);
    expect(load).toHaveBeenCalledWith('15px "My \\"Mono\\""');
  });

  it.each([
    ["the font is in", () => Promise.resolve([]), 0],
    ["the load fails", () => Promise.reject(new Error("bad font")), 0],
    ["the load never ends", () => new Promise<FontFace[]>(() => {}), 100],
  ])("resolves when %s, at the latest after the wait", async (_what, load, at) => {
    expect(await settledAfter(loadPaneFontEarly({ load }, settings, 100), 150)).toBe(at);
  });

  it("resolves at once without a font set or when asking throws", async () => {
    expect(await settledAfter(loadPaneFontEarly(undefined, settings, 100), 1)).toBe(0);
    const load = () => {
      throw new SyntaxError("bad font shorthand");
    };
    expect(await settledAfter(loadPaneFontEarly({ load }, settings, 100), 1)).toBe(0);
  });
});
