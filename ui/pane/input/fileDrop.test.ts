import { describe, expect, it } from "vitest";
import type { DragDropEvent } from "../../host/window";
import { dropPathsFor } from "./fileDrop";

const rect = { left: 100, top: 50, right: 300, bottom: 250 };
const drop = (x: number, y: number, paths = ["/a", "/b c"]): DragDropEvent => ({ type: "drop", paths, position: { x, y } });

describe("dropPathsFor", () => {
  it.each<[string, DragDropEvent, boolean, number, string[] | null]>([
    ["inside", drop(200, 100), true, 1, ["/a", "/b c"]],
    ["on the top-left edge", drop(100, 50), true, 1, ["/a", "/b c"]],
    ["on the bottom-right edge", drop(300, 250), true, 1, ["/a", "/b c"]],
    ["just outside", drop(301, 100), true, 1, null],
    ["in physical pixels at scale 2", drop(400, 200), true, 2, ["/a", "/b c"]],
    ["outside at scale 2", drop(150, 90), true, 2, null],
    ["with an unknown ratio", drop(200, 100), true, 0, ["/a", "/b c"]],
    ["on a background tab", drop(200, 100), false, 1, null],
    ["without paths", drop(200, 100, []), true, 1, null],
    ["an enter, not a drop", { type: "enter", paths: ["/a"], position: { x: 200, y: 100 } }, true, 1, null],
    ["a leave", { type: "leave" }, true, 1, null],
  ])("%s", (_what, event, tabActive, ratio, want) => {
    expect(dropPathsFor(event, tabActive, ratio, rect)).toEqual(want);
  });
});
