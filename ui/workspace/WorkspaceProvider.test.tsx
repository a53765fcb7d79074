// @vitest-environment jsdom
import { act } from "react";
import { createRoot, type Root } from "react-dom/client";
import { afterEach, describe, expect, it, vi } from "vitest";
import { useStore, useWorkspaceCommands, WorkspaceProvider, type WorkspaceCommands } from "./WorkspaceProvider";
import type { LeafNode, WorkspaceDispatch, WorkspaceState } from "./types";

const invoke = vi.hoisted(() => vi.fn<(cmd: string, args: Record<string, unknown>) => Promise<unknown>>());
vi.mock("../host", () => ({ invoke }));

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

let root: Root;
let state: WorkspaceState;
let dispatch: WorkspaceDispatch;
let commands: WorkspaceCommands;

function Probe() {
  ({ state, dispatch } = useStore());
  commands = useWorkspaceCommands();
  return null;
}

function mount(restored?: WorkspaceState) {
  root = createRoot(document.createElement("div"));
  act(() => root.render(<WorkspaceProvider restored={restored}><Probe /></WorkspaceProvider>));
}

afterEach(() => act(() => root.unmount()));

describe("WorkspaceProvider", () => {
  it("starts with one tab holding one leaf on the default shell", () => {
    mount();
    expect(state.tabs).toHaveLength(1);
    expect(state.activeTabId).toBe(state.tabs[0].id);
    expect(state.tabs[0].root).toEqual({ kind: "leaf", id: state.tabs[0].activeLeafId, ptyId: null });
  });

  it("commands kept from an earlier render act on the current state", async () => {
    mount();
    const kept = commands;
    act(() => dispatch({ type: "NEW_TAB" }));
    act(() => dispatch({ type: "NEW_TAB" }));
    act(() => kept.cycleTab(1));
    expect(state.activeTabId).toBe(state.tabs[0].id);

    const tabId = state.activeTabId;
    const leafId = state.tabs[0].activeLeafId;
    act(() => dispatch({ type: "SET_PTY", tabId, leafId, ptyId: "p1" }));
    invoke.mockResolvedValue("/home/me/src");
    await act(() => kept.splitActivePane("h"));
    expect(invoke).toHaveBeenCalledWith("pty_cwd", { id: "p1" });
    const tab = state.tabs[0];
    if (tab.root.kind !== "split") throw new Error("expected a split");
    expect(tab.root.first.id).toBe(leafId);
    expect((tab.root.second as LeafNode).cwd).toBe("/home/me/src");
    expect(tab.activeLeafId).toBe(tab.root.second.id);
  });

  it("starts from a restored workspace and hands every change to the host", () => {
    const restored: WorkspaceState = {
      activeTabId: "t",
      tabs: [{ id: "t", title: "Shell", name: "kept", root: { kind: "leaf", id: "a", ptyId: "p-a" }, activeLeafId: "a" }],
    };
    invoke.mockClear();
    mount(restored);
    expect(state).toEqual(restored);
    expect(invoke).toHaveBeenLastCalledWith("layout_save", { layout: JSON.stringify(restored) });
    act(() => dispatch({ type: "RENAME_TAB", tabId: "t", name: "renamed" }));
    expect(JSON.parse(invoke.mock.lastCall![1].layout as string).tabs[0].name).toBe("renamed");
  });

  it("useStore outside the provider fails", () => {
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    root = createRoot(document.createElement("div"));
    expect(() => act(() => root.render(<Probe />))).toThrow("useStore outside provider");
    error.mockRestore();
  });
});
