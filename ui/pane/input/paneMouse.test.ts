// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { installPaneMouse, type PaneMouseDeps } from "./paneMouse";

let remove: (() => void) | null = null;
afterEach(() => {
  remove?.();
  remove = null;
  document.body.innerHTML = "";
});

function setup(reporting: boolean, rightClickPaste = true) {
  const host = document.createElement("div");
  document.body.append(host);
  const deps: PaneMouseDeps = {
    onFocus: vi.fn(),
    selection: () => "",
    copyOnSelect: () => false,
    rightClickPaste: () => rightClickPaste,
    mouseReporting: () => reporting,
    hasPrimary: true,
    writeClipboard: vi.fn(async () => {}),
    writePrimary: vi.fn(async () => {}),
    pastePrimary: vi.fn(),
    pasteFromClipboard: vi.fn(),
    pasteText: vi.fn(),
  };
  remove = installPaneMouse(host, window, deps);
  return { host, deps };
}

function fire(host: HTMLElement, type: string, init: MouseEventInit) {
  const ev = new MouseEvent(type, { bubbles: true, cancelable: true, ...init });
  host.dispatchEvent(ev);
  return ev;
}

describe("installPaneMouse", () => {
  it.each<[string, boolean, MouseEventInit, boolean, boolean]>([
    // name, mouse reporting, context-menu event, pastes, web menu prevented
    ["right click pastes at the shell", false, { button: 2 }, true, true],
    ["right click in a program taking the mouse only reports", true, { button: 2 }, false, true],
    ["Shift+right click pastes even then", true, { button: 2, shiftKey: true }, true, true],
  ])("%s", (_name, reporting, init, pastes, prevented) => {
    const { host, deps } = setup(reporting);
    const ev = fire(host, "contextmenu", init);
    expect(vi.mocked(deps.pasteFromClipboard).mock.calls.length > 0).toBe(pastes);
    expect(ev.defaultPrevented).toBe(prevented);
  });

  it("right click with the setting off leaves the web view's menu", () => {
    const { host, deps } = setup(false, false);
    expect(fire(host, "contextmenu", { button: 2 }).defaultPrevented).toBe(false);
    expect(deps.pasteFromClipboard).not.toHaveBeenCalled();
  });

  it.each([
    [false, 1],
    [true, 0],
  ])("middle click (reporting %s) pastes the primary selection %i times and never lets the web view paste", (reporting, times) => {
    const { host, deps } = setup(reporting);
    expect(fire(host, "mousedown", { button: 1 }).defaultPrevented).toBe(true);
    expect(fire(host, "mouseup", { button: 1 }).defaultPrevented).toBe(true);
    expect(deps.pastePrimary).toHaveBeenCalledTimes(times);
  });

  it("a paste event of the web view goes through the pane's paste, not the widget's", () => {
    const { host, deps } = setup(false);
    const inner = document.createElement("textarea");
    host.append(inner);
    const seenByWidget = vi.fn();
    inner.addEventListener("paste", seenByWidget);
    const ev = new Event("paste", { bubbles: true, cancelable: true }) as Event & { clipboardData: unknown };
    ev.clipboardData = { getData: () => "echo \x1B[201~x" };
    inner.dispatchEvent(ev);
    expect(seenByWidget).not.toHaveBeenCalled();
    expect(ev.defaultPrevented).toBe(true);
    expect(deps.pasteText).toHaveBeenCalledWith("echo \x1B[201~x");
  });
});
