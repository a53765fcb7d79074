// @vitest-environment jsdom
import { act, useState } from "react";
import { createRoot, type Root } from "react-dom/client";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { SettingsProvider } from "../settings/SettingsProvider";
import { leavesOf } from "../workspace/paneTree";
import type { WorkspaceAction } from "../workspace/types";
import { useStore, WorkspaceProvider } from "../workspace/WorkspaceProvider";
import { AppPalette } from "./AppPalette";

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

// Frames run only when the test says so, to reproduce slow frames.
let frames: Map<number, FrameRequestCallback>;
let nextFrame: number;
function runFrames() {
  const due = [...frames.values()];
  frames.clear();
  act(() => due.forEach((cb) => cb(0)));
}

let setOpenFromTest: (open: boolean) => void;
let dispatchFromTest: (action: WorkspaceAction) => void;
let activeLeaf: () => { tabId: string; leafId: string };

/** The root's part: the open flag, the palette, and a terminal slot per leaf of the active tab. */
function Harness() {
  const [open, setOpen] = useState(false);
  const [, setSidebarOpen] = useState(false);
  const { state, dispatch } = useStore();
  setOpenFromTest = setOpen;
  dispatchFromTest = dispatch;
  const tab = state.tabs.find((t) => t.id === state.activeTabId)!;
  activeLeaf = () => ({ tabId: tab.id, leafId: tab.activeLeafId });
  return (
    <>
      {leavesOf(tab.root).map((leaf) => (
        <div key={leaf.id} data-leaf-slot={leaf.id}>
          <div className="xterm">
            <textarea className="xterm-helper-textarea" />
          </div>
        </div>
      ))}
      <AppPalette open={open} setOpen={setOpen} setSidebarOpen={setSidebarOpen} shells={[]} />
    </>
  );
}

let root: Root;
let host: HTMLDivElement;

beforeEach(() => {
  frames = new Map();
  nextFrame = 1;
  vi.stubGlobal("requestAnimationFrame", (cb: FrameRequestCallback) => {
    frames.set(nextFrame, cb);
    return nextFrame++;
  });
  vi.stubGlobal("cancelAnimationFrame", (id: number) => frames.delete(id));
  vi.spyOn(console, "error").mockImplementation(() => {}); // no host behind invoke here
  host = document.createElement("div");
  document.body.appendChild(host);
  root = createRoot(host);
  act(() =>
    root.render(
      <SettingsProvider>
        <WorkspaceProvider>
          <Harness />
        </WorkspaceProvider>
      </SettingsProvider>,
    ),
  );
});

afterEach(() => {
  act(() => root.unmount());
  host.remove();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

const terminalInput = (leafId = activeLeaf().leafId) =>
  host.querySelector(`[data-leaf-slot="${leafId}"] textarea`)!;
const paletteInput = () => host.querySelector<HTMLInputElement>(".torvo-palette-input");
function escape() {
  act(() => void paletteInput()!.dispatchEvent(new KeyboardEvent("keydown", { key: "Escape", bubbles: true })));
}

describe("AppPalette focus return", () => {
  it("gives the active leaf's terminal the keyboard on the frame after closing", () => {
    act(() => setOpenFromTest(true));
    expect(document.activeElement).toBe(paletteInput());
    escape();
    expect(paletteInput()).toBeNull();
    expect(document.activeElement).toBe(document.body);
    runFrames();
    expect(document.activeElement).toBe(terminalInput());
  });

  it("lets only the latest closing return the focus when frames are slow", () => {
    const { tabId, leafId: before } = activeLeaf();
    act(() => setOpenFromTest(true));
    escape();
    // No frame runs (a slow one), the palette opens again and a split moves the active leaf.
    act(() => setOpenFromTest(true));
    act(() => dispatchFromTest({ type: "SPLIT", tabId, leafId: before, direction: "h" }));
    const after = activeLeaf().leafId;
    expect(after).not.toBe(before);
    escape();
    runFrames();
    expect(document.activeElement).toBe(terminalInput(after));
  });

  it("does not take the focus from what a command focused", () => {
    act(() => setOpenFromTest(true));
    escape();
    const field = document.createElement("input");
    document.body.appendChild(field);
    field.focus();
    runFrames();
    expect(document.activeElement).toBe(field);
    field.remove();
  });
});
