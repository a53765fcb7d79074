// @vitest-environment jsdom
import { beforeEach, describe, expect, it } from "vitest";
import { focusLeafIfIdle } from "./focusLeaf";

beforeEach(() => {
  document.body.innerHTML = `
    <div data-leaf-slot="one"><div class="xterm"><textarea class="xterm-helper-textarea" id="t1"></textarea></div></div>
    <div data-leaf-slot='two"]'><div class="xterm"><textarea class="xterm-helper-textarea" id="t2"></textarea></div></div>
    <input id="field" />`;
  (document.activeElement as HTMLElement | null)?.blur();
});

describe("focusLeafIfIdle", () => {
  it("focuses the terminal input in the leaf's slot when the body has the focus", () => {
    focusLeafIfIdle("one");
    expect(document.activeElement?.id).toBe("t1");
    (document.activeElement as HTMLElement).blur();
    focusLeafIfIdle('two"]'); // an id that would break a selector
    expect(document.activeElement?.id).toBe("t2");
  });

  it("leaves the focus where a command put it", () => {
    document.getElementById("field")!.focus();
    focusLeafIfIdle("one");
    expect(document.activeElement?.id).toBe("field");
  });

  it("does nothing for an unknown or absent leaf", () => {
    focusLeafIfIdle("missing");
    focusLeafIfIdle(undefined);
    expect(document.activeElement).toBe(document.body);
  });
});
