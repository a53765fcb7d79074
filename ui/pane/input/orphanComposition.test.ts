// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import { dropOrphanCompositionEnds } from "./orphanComposition";

function field() {
  const host = document.createElement("div");
  const textarea = document.createElement("textarea");
  host.appendChild(textarea);
  const seen: string[] = [];
  for (const type of ["compositionstart", "compositionend"]) textarea.addEventListener(type, () => seen.push(type));
  return { host, seen, fire: (type: string) => textarea.dispatchEvent(new CompositionEvent(type, { bubbles: true })) };
}

describe("compositions as the widget sees them", () => {
  it("passes started compositions whole and drops an end with no start, until removed", () => {
    const f = field();
    const off = dropOrphanCompositionEnds(f.host);
    f.fire("compositionend"); // a commit with no preedit
    f.fire("compositionstart");
    f.fire("compositionend");
    f.fire("compositionend"); // a second end after a finished composition
    expect(f.seen).toEqual(["compositionstart", "compositionend"]);
    off();
    f.fire("compositionend");
    expect(f.seen).toEqual(["compositionstart", "compositionend", "compositionend"]);
  });
});
