// Random sequences of workspace actions keep the reducer's invariants.

import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { initialWorkspace, workspaceReducer } from "./workspaceReducer";
import type { PaneNode, Tab, WorkspaceAction, WorkspaceState } from "./types";

function nodesOf(node: PaneNode): PaneNode[] {
  return node.kind === "leaf" ? [node] : [node, ...nodesOf(node.first), ...nodesOf(node.second)];
}

function leafIds(tab: Tab): string[] {
  return nodesOf(tab.root).flatMap((n) => (n.kind === "leaf" ? [n.id] : []));
}

/** Every broken invariant of `s`, as text (empty when it holds them all). */
function brokenInvariants(s: WorkspaceState): string[] {
  const broken: string[] = [];
  if (s.tabs.length === 0) broken.push("no tabs");
  if (!s.tabs.some((t) => t.id === s.activeTabId)) broken.push(`active tab ${s.activeTabId} missing`);
  const seen = new Set<string>();
  for (const tab of s.tabs) {
    const nodes = nodesOf(tab.root);
    const leaves = nodes.filter((n) => n.kind === "leaf").length;
    // A tree whose splits each hold two panes has exactly one leaf more than splits.
    if (leaves !== nodes.length - leaves + 1) broken.push(`tab ${tab.id}: ${leaves} leaves for ${nodes.length - leaves} splits`);
    if (!leafIds(tab).includes(tab.activeLeafId)) broken.push(`tab ${tab.id}: active leaf ${tab.activeLeafId} missing`);
    for (const id of [tab.id, ...nodes.map((n) => n.id)]) {
      if (seen.has(id)) broken.push(`id ${id} appears twice`);
      seen.add(id);
    }
  }
  return broken;
}

/**
 * An action drawn as numbers and resolved against the state it is applied to: indices pick an
 * existing tab or leaf, and `bogus` names one that does not exist. "SELECT_TAB" and "FOCUS_PANE"
 * trust their callers, who only ever name what exists, so they are never given a bogus id.
 */
type Recipe = { kind: number; tab: number; leaf: number; bogus: boolean; text: string; dir: boolean };

const recipe = fc.record({
  kind: fc.nat(11),
  tab: fc.nat(),
  leaf: fc.nat(),
  bogus: fc.boolean(),
  text: fc.string({ maxLength: 6 }),
  dir: fc.boolean(),
});

function resolve(s: WorkspaceState, r: Recipe): WorkspaceAction {
  const tab = s.tabs[r.tab % s.tabs.length];
  const leaves = leafIds(tab);
  const tabId = r.bogus ? "no-such-tab" : tab.id;
  const leafId = r.bogus ? "no-such-leaf" : leaves[r.leaf % leaves.length];
  switch (r.kind) {
    case 0: return { type: "NEW_TAB", shellId: r.text || undefined };
    case 1: return { type: "CLOSE_TAB", tabId };
    case 2: return { type: "SELECT_TAB", tabId: tab.id };
    case 3: return { type: "SPLIT", tabId, leafId, direction: r.dir ? "h" : "v", cwd: r.text || undefined };
    case 4: return { type: "CLOSE_PANE", tabId, leafId };
    case 5: return { type: "FOCUS_PANE", tabId: tab.id, leafId: leaves[r.leaf % leaves.length] };
    case 6: return { type: "MOVE_TAB", tabId, toIndex: (r.leaf % (s.tabs.length + 2)) - 1 };
    case 7: return { type: "SET_PTY", tabId, leafId, ptyId: r.dir ? r.text : null };
    case 8: return { type: "SET_CWD", tabId, leafId, cwd: r.text };
    case 9: return { type: "SET_LEAF_TITLE", tabId, leafId, title: r.text };
    case 10: return { type: "SET_TAB_COLOR", tabId, color: r.dir ? r.text : undefined };
    default: return { type: "RENAME_TAB", tabId, name: r.text };
  }
}

/** Actions that must hand back the very same state when they name nothing that exists. */
const identityWhenMissing = new Set(["MOVE_TAB", "SET_PTY", "SET_CWD", "SET_LEAF_TITLE", "SET_TAB_COLOR", "RENAME_TAB"]);

describe("workspaceReducer under random action sequences", () => {
  it("keeps tabs, active ids and pane trees whole", () => {
    fc.assert(
      fc.property(fc.array(recipe, { maxLength: 60 }), (recipes) => {
        let s = initialWorkspace();
        for (const r of recipes) {
          const action = resolve(s, r);
          const next = workspaceReducer(s, action);
          expect(brokenInvariants(next), JSON.stringify(action)).toEqual([]);
          if (r.bogus && identityWhenMissing.has(action.type)) expect(next).toBe(s);
          if (r.bogus && (action.type === "SPLIT" || action.type === "CLOSE_PANE" || action.type === "CLOSE_TAB")) {
            expect(next.tabs).toEqual(s.tabs);
            expect(next.activeTabId).toBe(s.activeTabId);
          }
          s = next;
        }
      }),
      { numRuns: 300 },
    );
  });

  it("keeps every session id on the leaf it was given to", () => {
    fc.assert(
      fc.property(fc.array(recipe, { maxLength: 40 }), (recipes) => {
        let s = initialWorkspace();
        const given = new Map<string, string | null>();
        for (const r of recipes) {
          const action = resolve(s, r);
          s = workspaceReducer(s, action);
          if (action.type === "SET_PTY" && !r.bogus) given.set(action.leafId, action.ptyId);
        }
        for (const tab of s.tabs) {
          for (const node of nodesOf(tab.root)) {
            if (node.kind === "leaf") expect(node.ptyId).toBe(given.get(node.id) ?? null);
          }
        }
      }),
      { numRuns: 200 },
    );
  });
});
