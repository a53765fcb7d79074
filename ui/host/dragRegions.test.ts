// @vitest-environment jsdom
import { describe, expect, it, vi } from "vitest";
import { dragRegionOf, installDragRegions } from "./dragRegions";

function page() {
  document.body.innerHTML = `
    <div id="bar" data-torvo-drag-region>
      <span id="brand">TORVO</span>
      <button id="close"><svg id="icon"></svg></button>
    </div>
    <div id="off" data-torvo-drag-region="false"><span id="inside-off"></span></div>
    <div id="plain"></div>`;
  return (id: string) => document.getElementById(id)!;
}

describe("drag regions", () => {
  it("count presses on a region and its plain content, not on its controls", () => {
    const el = page();
    const cases: [string, string | null][] = [
      ["bar", "bar"],
      ["brand", "bar"],
      ["close", null],
      ["icon", null],
      ["inside-off", null],
      ["plain", null],
    ];
    for (const [target, region] of cases) expect(dragRegionOf(el(target))?.id ?? null, target).toBe(region);
  });

  it("move on a single primary press, toggle maximize on a double press", () => {
    const el = page();
    const actions = { startDragging: vi.fn(() => Promise.resolve()), toggleMaximize: vi.fn(() => Promise.resolve()) };
    const uninstall = installDragRegions(document, actions);
    const press = (target: string, init: MouseEventInit) =>
      el(target).dispatchEvent(new MouseEvent("mousedown", { bubbles: true, cancelable: true, ...init }));

    expect(press("brand", { button: 0, detail: 1 })).toBe(false); // default prevented: no selection
    press("brand", { button: 0, detail: 2 });
    press("brand", { button: 2, detail: 1 });
    press("close", { button: 0, detail: 1 });
    expect(actions.startDragging).toHaveBeenCalledTimes(1);
    expect(actions.toggleMaximize).toHaveBeenCalledTimes(1);

    uninstall();
    press("brand", { button: 0, detail: 1 });
    expect(actions.startDragging).toHaveBeenCalledTimes(1);
  });
});
