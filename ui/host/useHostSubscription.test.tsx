// @vitest-environment jsdom
import { act } from "react";
import { createRoot, type Root } from "react-dom/client";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { UnlistenFn } from "./index";
import { useHostSubscription } from "./useHostSubscription";

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

let root: Root | null = null;

function Holder({ subscribe, dep }: { subscribe: (live: () => boolean) => Promise<UnlistenFn> | null; dep: number }) {
  useHostSubscription(subscribe, [dep]);
  return null;
}

function render(subscribe: (live: () => boolean) => Promise<UnlistenFn> | null, dep = 0) {
  root ??= createRoot(document.createElement("div"));
  act(() => root!.render(<Holder subscribe={subscribe} dep={dep} />));
}

function unmount() {
  act(() => root?.unmount());
  root = null;
}

/** A subscription whose answer the test releases when it likes. */
function pending() {
  const off = vi.fn();
  let answer!: () => void;
  const promise = new Promise<UnlistenFn>((resolve) => (answer = () => resolve(off)));
  return { off, promise, answer: () => act(async () => answer()) };
}

afterEach(unmount);

describe("useHostSubscription", () => {
  it("ends an answered subscription on unmount, and tells callbacks the component is gone", async () => {
    const sub = pending();
    let live: () => boolean = () => false;
    render((l) => ((live = l), sub.promise));
    await sub.answer();
    expect(live()).toBe(true);
    expect(sub.off).not.toHaveBeenCalled();
    unmount();
    expect(sub.off).toHaveBeenCalledTimes(1);
    expect(live()).toBe(false);
  });

  it("ends a subscription that answers only after unmount", async () => {
    const sub = pending();
    render(() => sub.promise);
    unmount();
    expect(sub.off).not.toHaveBeenCalled();
    await sub.answer();
    expect(sub.off).toHaveBeenCalledTimes(1);
  });

  it("swaps the subscription when its dependencies change, and holds nothing for null", async () => {
    const first = pending();
    const second = pending();
    const subscribe = vi.fn<(live: () => boolean) => Promise<UnlistenFn> | null>(() => first.promise);
    render(subscribe, 0);
    await first.answer();
    render(subscribe, 0);
    expect(subscribe).toHaveBeenCalledTimes(1);
    subscribe.mockImplementation(() => second.promise);
    render(subscribe, 1);
    expect(first.off).toHaveBeenCalledTimes(1);
    await second.answer();
    subscribe.mockImplementation(() => null);
    render(subscribe, 2);
    expect(second.off).toHaveBeenCalledTimes(1);
    unmount();
  });

  it("ignores a subscription that fails", async () => {
    render(() => Promise.reject(new Error("no host")));
    await act(async () => {});
    unmount();
  });
});
