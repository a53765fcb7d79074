import { describe, expect, it } from "vitest";
import { hasRoomToSplit, minPaneBox, minTreeBox, MIN_PANE_PX, SEPARATOR_PX } from "./splitRoom";
import type { PaneNode } from "./types";

const min = { width: 100, height: 60 };
const leaf = (id: string): PaneNode => ({ kind: "leaf", id, ptyId: null });

describe("split room", () => {
  it.each([
    ["wide enough to split right", { width: 203, height: 60 }, "h", true],
    ["one pixel short to split right", { width: 202, height: 500 }, "h", false],
    ["tall enough to split down", { width: 100, height: 123 }, "v", true],
    ["too low to split down", { width: 900, height: 122 }, "v", false],
  ] as const)("%s", (_what, box, direction, ok) => {
    expect(hasRoomToSplit(box, direction, min)).toBe(ok);
  });

  it("a subtree's minimum adds up along its splits", () => {
    const tree: PaneNode = {
      kind: "split", id: "s", direction: "h", first: leaf("a"),
      second: { kind: "split", id: "t", direction: "v", first: leaf("b"), second: leaf("c") },
    };
    expect(minTreeBox(tree, min)).toEqual({ width: 200 + SEPARATOR_PX, height: 120 + SEPARATOR_PX });
  });

  it.each([[14], [6], [0], [NaN]])("the smallest pane for font size %s is never under the fit limit", (size) => {
    const box = minPaneBox(size);
    expect(box.width).toBeGreaterThanOrEqual(MIN_PANE_PX);
    expect(box.height).toBeGreaterThanOrEqual(MIN_PANE_PX);
  });
  it("twelve columns and four rows of a 14 px font", () => {
    expect(minPaneBox(14)).toEqual({ width: 101 + 16, height: 68 + 16 });
  });
});
