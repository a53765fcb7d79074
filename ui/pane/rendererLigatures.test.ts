// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import { Terminal } from "@xterm/xterm";
import { RendererChoice } from "./terminalWidget";

function openWidget(): Terminal {
  window.matchMedia ??= (() => ({ matches: false, addListener() {}, removeListener() {}, addEventListener() {}, removeEventListener() {} })) as unknown as typeof window.matchMedia;
  const term = new Terminal({ allowProposedApi: true });
  const box = document.createElement("div");
  document.body.appendChild(box);
  term.open(box);
  return term;
}

describe("font ligatures with the default renderer", () => {
  it.each([
    ["on from the start", true],
    ["off from the start", false],
  ])("%s, then switched off and on", (_name, initial) => {
    const term = openWidget();
    const choice = new RendererChoice(term, false, initial);
    choice.start();
    const calt = () => term.element!.style.fontFeatureSettings !== "";
    expect([choice.ligaturesInUse, calt()]).toEqual([initial, initial]);
    choice.setLigatures(false);
    expect([choice.ligaturesInUse, calt()]).toEqual([false, false]);
    choice.setLigatures(true);
    expect([choice.ligaturesInUse, calt()]).toEqual([true, true]);
  });
});
