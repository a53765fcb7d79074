import { describe, expect, it } from "vitest";
import { allLeaves, findNode, sessionIdsOfTab } from "./paneTree";
import { leaf, split, tab } from "./testTrees";

describe("tree walks", () => {
  const t1 = tab("t1", split("s", "h", split("s2", "v", leaf("A", { ptyId: "pa" }), leaf("B")), leaf("C", { ptyId: "pc" })), "A");
  const t2 = tab("t2", leaf("D", { ptyId: "pd" }), "D");

  it("allLeaves lists tabs in order and leaves depth-first, first before second", () => {
    expect(allLeaves([t1, t2]).map(({ tab: t, leaf: l }) => `${t.id}:${l.id}`)).toEqual(["t1:A", "t1:B", "t1:C", "t2:D"]);
  });

  it("sessionIdsOfTab skips leaves without a session", () => {
    expect(sessionIdsOfTab(t1)).toEqual(["pa", "pc"]);
    expect(sessionIdsOfTab(tab("t", leaf("X"), "X"))).toEqual([]);
  });

  it("findNode finds splits and leaves, and nothing for unknown ids", () => {
    expect(findNode(t1.root, "s2")?.kind).toBe("split");
    expect(findNode(t1.root, "C")?.id).toBe("C");
    expect(findNode(t1.root, "zz")).toBeUndefined();
  });
});
