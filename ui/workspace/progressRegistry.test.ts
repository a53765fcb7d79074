import { describe, expect, it, vi } from "vitest";
import { ProgressRegistry } from "./progressRegistry";

describe("ProgressRegistry", () => {
  it("shows per tab the pane that reported last, falls back when it ends, and tells each change", () => {
    const r = new ProgressRegistry();
    const heard = vi.fn();
    r.subscribe(heard);
    const a = { state: "value", value: 10 } as const;
    const b = { state: "error", value: 0 } as const;
    r.set("t1", "left", a);
    r.set("t1", "right", b);
    r.set("t2", "other", { state: "indeterminate", value: 0 });
    expect(r.forTab("t1")).toBe(b);
    r.set("t1", "right", null);
    expect(r.forTab("t1")).toBe(a);
    r.set("t1", "left", null);
    expect(r.forTab("t1")).toBeNull();
    expect(r.forTab("t2")?.state).toBe("indeterminate");
    // Ending what was never set is no change.
    r.set("t1", "gone", null);
    expect(heard).toHaveBeenCalledTimes(5);
  });
});
