import { describe, expect, it } from "vitest";
import { KeyboardFlags, STACK_DEPTH } from "./keyboardFlags";

describe("KeyboardFlags", () => {
  it("pushes and pops, and a pop past the bottom leaves no flags", () => {
    const k = new KeyboardFlags();
    k.push("normal", 1);
    k.push("normal", 1 | 8);
    expect(k.flags("normal")).toBe(9);
    k.pop("normal", 0); // no count: one
    expect(k.flags("normal")).toBe(1);
    k.push("normal", 3);
    k.pop("normal", 5);
    expect(k.flags("normal")).toBe(0);
  });

  it("sets, adds and removes flags on the top entry, and ignores unknown modes and flags", () => {
    const k = new KeyboardFlags();
    k.set("normal", 1, 1);
    expect(k.flags("normal")).toBe(1);
    k.push("normal", 8);
    k.set("normal", 2 | 64, 2);
    expect(k.flags("normal")).toBe(8 | 2);
    k.set("normal", 8, 3);
    expect(k.flags("normal")).toBe(2);
    k.set("normal", 31, 4);
    expect(k.flags("normal")).toBe(2);
    k.pop("normal", 1);
    // Emptying the stack clears what was set under it as well.
    expect(k.flags("normal")).toBe(0);
  });

  it("keeps a stack per screen; a new alternate screen starts empty", () => {
    const k = new KeyboardFlags();
    k.push("normal", 1);
    k.push("alternate", 8);
    expect([k.flags("normal"), k.flags("alternate")]).toEqual([1, 8]);
    k.enteredAlternate();
    expect([k.flags("normal"), k.flags("alternate")]).toEqual([1, 0]);
  });

  it("drops the oldest entry beyond its depth, and a reset empties both stacks", () => {
    const k = new KeyboardFlags();
    for (let i = 1; i <= STACK_DEPTH + 1; i++) k.push("normal", i);
    k.pop("normal", STACK_DEPTH - 1);
    expect(k.flags("normal")).toBe(2); // entry 1 went when the stack overflowed
    k.pop("normal", 1);
    expect(k.flags("normal")).toBe(0);
    k.push("normal", 1);
    k.push("alternate", 1);
    k.reset();
    expect([k.flags("normal"), k.flags("alternate")]).toEqual([0, 0]);
  });
});
