import { afterEach, describe, expect, it, vi } from "vitest";
import { newId } from "./newId";

describe("newId", () => {
  afterEach(() => vi.unstubAllGlobals());

  it("uses the UUID service when present", () => {
    expect(newId()).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
  });

  it("stays unique without a UUID service", () => {
    vi.stubGlobal("crypto", undefined);
    const ids = Array.from({ length: 5000 }, newId);
    expect(new Set(ids).size).toBe(ids.length);
    expect(ids[0]).toMatch(/^[0-9a-z]+$/);
  });
});
