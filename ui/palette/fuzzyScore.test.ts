import { describe, expect, it } from "vitest";
import { fuzzyScore } from "./fuzzyScore";
import { filterCommands } from "./filterCommands";
import type { PaletteCommand } from "./PaletteCommand";

describe("fuzzyScore", () => {
  it.each([
    ["nt", "Tab: New tab", 6], // n and t both after a blank: (1+2) * 2
    ["tab", "Tab: New tab", 9], // word start 1+2, then two runs of 3
    ["split", "Pane: Split right", 15],
    ["SPLIT", "pane: split right", 15], // case ignored on both sides
    ["q", "Tab: New tab", -1],
    ["tabx", "Tab: New tab", -1], // all but the last character match
    ["", "anything", 0],
    ["", "", 0],
    ["a", "", -1],
    ["p", "Tab:prev", 3], // a colon starts a word too
    ["ab", "a ab", 4], // greedy: a takes position 0, no backtracking to the better "ab" run
    ["aa", "aa", 6], // a repeated query character consumes successive matches
  ])("%j against %j scores %d", (query, text, score) => {
    expect(fuzzyScore(query, text)).toBe(score);
  });
});

describe("filterCommands", () => {
  const cmd = (id: string, group: string, label: string): PaletteCommand => ({ id, group, label, run: () => {} });
  const list = [
    cmd("new-tab", "Tab", "New tab"),
    cmd("split-right", "Pane", "Split right"),
    cmd("split-down", "Pane", "Split down"),
    cmd("rename-tab", "Tab", "Rename tab"),
    cmd("theme", "Theme", "Tokyo Night"),
    cmd("next-tab", "Tab", "Next tab"),
  ];
  const ids = (query: string) => filterCommands(list, query).map((c) => c.id);

  it("keeps list order for an empty or blank query", () => {
    expect(ids("")).toEqual(list.map((c) => c.id));
    expect(ids("   ")).toEqual(list.map((c) => c.id));
  });

  it("drops misses and orders by score, ties in list order", () => {
    expect(ids("split")).toEqual(["split-right", "split-down"]);
    // Every Tab command scores 9 on its group; "Theme: Tokyo Night" has no "a".
    expect(ids("tab")).toEqual(["new-tab", "rename-tab", "next-tab"]);
    expect(ids("  down ")).toEqual(["split-down"]);
    expect(ids("zzz")).toEqual([]);
  });

  it("ranks a tighter match above an earlier, looser one", () => {
    // New/Next 6, Pane 4 (run "ne"), Rename 2 (scattered), Theme has no e after the n.
    expect(ids("ne")).toEqual(["new-tab", "next-tab", "split-right", "split-down", "rename-tab"]);
  });
});
