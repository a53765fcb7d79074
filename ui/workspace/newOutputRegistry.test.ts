import { describe, expect, it, vi } from "vitest";
import { NewOutputRegistry } from "./newOutputRegistry";

describe("NewOutputRegistry", () => {
  it("marks a hidden tab once, ignores repeats and clears on selection", () => {
    const r = new NewOutputRegistry();
    const listener = vi.fn();
    const unsubscribe = r.subscribe(listener);

    r.mark("t2");
    r.mark("t2");
    r.mark("t2");
    expect(r.has("t2")).toBe(true);
    expect(r.version).toBe(1);
    expect(listener).toHaveBeenCalledTimes(1);

    r.clear("t1"); // never marked: no change
    expect(r.version).toBe(1);
    r.clear("t2");
    expect(r.has("t2")).toBe(false);
    expect(r.version).toBe(2);
    expect(listener).toHaveBeenCalledTimes(2);

    unsubscribe();
    r.mark("t3");
    expect(listener).toHaveBeenCalledTimes(2);
  });

  it("forgets the marks of closed tabs, and changes nothing when every marked tab is open", () => {
    const r = new NewOutputRegistry();
    r.mark("t1");
    r.mark("t2");
    r.keepOnly(["t1", "t2", "t3"]);
    expect(r.version).toBe(2);
    r.keepOnly(["t2"]);
    expect([r.has("t1"), r.has("t2"), r.version]).toEqual([false, true, 3]);
  });

  it("a listener that unsubscribes while notified does not stop the others", () => {
    const r = new NewOutputRegistry();
    const second = vi.fn();
    const off = r.subscribe(() => off());
    r.subscribe(second);
    r.mark("t");
    expect(second).toHaveBeenCalledTimes(1);
  });
});
