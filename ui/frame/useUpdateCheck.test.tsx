// @vitest-environment jsdom
import { act } from "react";
import { createRoot, type Root } from "react-dom/client";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { UPDATE_CHECK_DELAY_MS, useUpdateCheck } from "./useUpdateCheck";

const invoke = vi.hoisted(() => vi.fn<(cmd: string) => Promise<unknown>>());
vi.mock("../host", () => ({ invoke }));

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

let root: Root;
let shown: unknown;

function Probe() {
  [shown] = useUpdateCheck();
  return null;
}

const checks = () => invoke.mock.calls.filter(([cmd]) => cmd === "check_update").length;

beforeEach(() => {
  vi.useFakeTimers();
  shown = undefined;
  invoke.mockReset().mockResolvedValue({ version: "9.9.9", url: "https://torvo.dev/download" });
  root = createRoot(document.createElement("div"));
  act(() => root.render(<Probe />));
});
afterEach(() => {
  act(() => root.unmount());
  vi.useRealTimers();
});

describe("useUpdateCheck", () => {
  it("asks once, only after the start-up delay, and shows the answer", async () => {
    await act(() => vi.advanceTimersByTimeAsync(UPDATE_CHECK_DELAY_MS - 1));
    expect(checks()).toBe(0);
    await act(() => vi.advanceTimersByTimeAsync(1));
    expect(checks()).toBe(1);
    expect(shown).toEqual({ version: "9.9.9", url: "https://torvo.dev/download" });
    await act(() => vi.advanceTimersByTimeAsync(10 * UPDATE_CHECK_DELAY_MS));
    expect(checks()).toBe(1);
  });

  it("never asks for a window closed before the delay", async () => {
    act(() => root.unmount());
    await vi.advanceTimersByTimeAsync(2 * UPDATE_CHECK_DELAY_MS);
    expect(checks()).toBe(0);
    root = createRoot(document.createElement("div")); // for afterEach
  });
});
