import { describe, expect, it, vi } from "vitest";
import { pasteSafely, type SafePasteDeps } from "./safePaste";

function deps(over: Partial<SafePasteDeps> = {}) {
  const pasted: string[] = [];
  const d: SafePasteDeps = {
    bracketed: () => false,
    confirmMultiLine: () => true,
    ask: vi.fn(async () => true),
    paste: (t) => pasted.push(t),
    isDisposed: () => false,
    ...over,
  };
  return { d, pasted };
}

describe("pasteSafely", () => {
  it.each<[string, string, Partial<SafePasteDeps>, boolean, string[]]>([
    ["one line goes at once, filtered", "ls\x1B[201~\x03", {}, false, ["ls"]],
    ["several lines without bracketed paste ask and go when agreed", "a\nb", {}, true, ["a\nb"]],
    ["several lines are refused when the user cancels", "a\nb", { ask: async () => false }, true, []],
    ["a failing question pastes nothing", "a\nb", { ask: () => Promise.reject(new Error("gone")) }, true, []],
    ["bracketed paste needs no question", "a\nb", { bracketed: () => true }, false, ["a\nb"]],
    ["the setting turns the question off", "a\nb", { confirmMultiLine: () => false }, false, ["a\nb"]],
    ["a line that only looked multi-line after filtering still asks on the clean text", "a\x1B\nb", {}, true, ["a\nb"]],
    ["text of controls only sends nothing", "\x1B\x03", {}, false, []],
    ["a closed pane sends nothing", "ls", { isDisposed: () => true }, false, []],
  ])("%s", async (_name, text, over, asked, want) => {
    const { d, pasted } = deps(over);
    const ask = vi.fn(d.ask);
    d.ask = ask;
    await pasteSafely(text, d);
    expect(ask.mock.calls.length > 0).toBe(asked);
    if (asked) expect(ask.mock.calls[0][0]).not.toMatch(/\x1B/);
    expect(pasted).toEqual(want);
  });

  it("a pane closed while the question is open gets nothing", async () => {
    let closed = false;
    let agree: (yes: boolean) => void = () => {};
    const { d, pasted } = deps({ isDisposed: () => closed, ask: () => new Promise((r) => (agree = r)) });
    const done = pasteSafely("a\nb", d);
    closed = true;
    agree(true);
    await done;
    expect(pasted).toEqual([]);
  });
});
