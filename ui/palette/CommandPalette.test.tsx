// @vitest-environment jsdom
import { act } from "react";
import { createRoot, type Root } from "react-dom/client";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { CommandPalette } from "./CommandPalette";
import type { PaletteCommand } from "./PaletteCommand";

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

let root: Root;
let host: HTMLDivElement;
let log: string[];

const command = (id: string, group: string, label: string, extra: Partial<PaletteCommand> = {}): PaletteCommand => ({
  id,
  group,
  label,
  run: () => log.push(`run ${id}`),
  ...extra,
});

const commands = [
  command("new-tab", "Tab", "New tab", { hint: "Ctrl+Shift+T" }),
  command("split-right", "Pane", "Split right"),
  command("split-down", "Pane", "Split down"),
  command("goto-1", "Go to", "zsh", { swatch: "#f87171" }),
];

function mount() {
  act(() => root.render(<CommandPalette commands={commands} onClose={() => log.push("close")} />));
}

const input = () => host.querySelector<HTMLInputElement>(".torvo-palette-input")!;
const rows = () => Array.from(host.querySelectorAll<HTMLElement>(".torvo-palette-row"));
const labels = () => rows().map((r) => r.querySelector(".torvo-palette-label")!.textContent);
const selectedIdx = () => host.querySelector(".torvo-palette-row-selected")?.getAttribute("data-idx");

function type(text: string) {
  act(() => {
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value")!.set!.call(input(), text);
    input().dispatchEvent(new Event("input", { bubbles: true }));
  });
}

function key(k: string) {
  const e = new KeyboardEvent("keydown", { key: k, bubbles: true, cancelable: true });
  act(() => void input().dispatchEvent(e));
  return e;
}

function mouse(type: string, el: Element) {
  act(() => void el.dispatchEvent(new MouseEvent(type, { bubbles: true, cancelable: true })));
}

beforeEach(() => {
  log = [];
  host = document.createElement("div");
  document.body.appendChild(host);
  root = createRoot(host);
  mount();
});

afterEach(() => {
  act(() => root.unmount());
  host.remove();
});

describe("CommandPalette", () => {
  it("opens focused with every command in order, the first selected", () => {
    expect(document.activeElement).toBe(input());
    expect(input().placeholder).toBe("Type a command…");
    expect(labels()).toEqual(["New tab", "Split right", "Split down", "zsh"]);
    expect(rows().map((r) => r.getAttribute("data-idx"))).toEqual(["0", "1", "2", "3"]);
    expect(selectedIdx()).toBe("0");
    expect(rows()[0].querySelector(".torvo-palette-hint")?.textContent).toBe("Ctrl+Shift+T");
    expect(rows()[3].querySelector<HTMLElement>(".torvo-palette-swatch")?.style.background).toBeTruthy();
    expect(rows()[1].querySelector(".torvo-palette-swatch")).toBeNull();
  });

  it("filters, keeps the selection within the list and resets it on every query change", () => {
    expect(key("ArrowUp").defaultPrevented).toBe(true);
    expect(selectedIdx()).toBe("0");
    for (let i = 0; i < 6; i++) key("ArrowDown");
    expect(selectedIdx()).toBe("3");
    type("split");
    expect(labels()).toEqual(["Split right", "Split down"]);
    expect(selectedIdx()).toBe("0");
    key("ArrowDown");
    key("ArrowDown");
    expect(selectedIdx()).toBe("1");
    type("split ");
    expect(selectedIdx()).toBe("0");
  });

  it("closes and then runs the selected command on Enter", () => {
    type("split");
    key("ArrowDown");
    expect(key("Enter").defaultPrevented).toBe(true);
    expect(log).toEqual(["close", "run split-down"]);
  });

  it("keeps the selection on a row when the list shrinks while open", () => {
    for (let i = 0; i < 3; i++) key("ArrowDown");
    act(() => root.render(<CommandPalette commands={commands.slice(0, 2)} onClose={() => log.push("close")} />));
    expect(selectedIdx()).toBe("1");
    key("Enter");
    expect(log).toEqual(["close", "run split-right"]);
  });

  it("shows No matches, and Enter then does nothing", () => {
    type("qqq");
    expect(rows()).toHaveLength(0);
    expect(host.querySelector(".torvo-palette-empty")?.textContent).toBe("No matches");
    key("ArrowDown");
    key("Enter");
    expect(log).toEqual([]);
  });

  it("closes on Escape without letting the key reach the window", () => {
    let reached = false;
    const onWindowKey = () => (reached = true);
    window.addEventListener("keydown", onWindowKey);
    key("Escape");
    window.removeEventListener("keydown", onWindowKey);
    expect(log).toEqual(["close"]);
    expect(reached).toBe(false);
  });

  it("selects under the pointer, runs on click, and closes on a press outside the panel only", () => {
    mouse("mousemove", rows()[2]);
    expect(selectedIdx()).toBe("2");
    mouse("mousedown", host.querySelector(".torvo-palette")!);
    mouse("mousedown", rows()[1]);
    expect(log).toEqual([]);
    mouse("click", rows()[1]);
    expect(log).toEqual(["close", "run split-right"]);
    mouse("mousedown", host.querySelector(".torvo-palette-layer")!);
    expect(log).toEqual(["close", "run split-right", "close"]);
  });
});
