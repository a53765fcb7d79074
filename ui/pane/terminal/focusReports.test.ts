// @vitest-environment jsdom
import { expect, it } from "vitest";
import { Terminal } from "@xterm/xterm";
import { installFocusReports } from "./focusReports";

it("reports each change of focus once, however often the page hears of it, and nothing that is no change", async () => {
  window.matchMedia ??= (() => ({ matches: false, addListener() {}, removeListener() {}, addEventListener() {}, removeEventListener() {} })) as unknown as typeof window.matchMedia;
  const term = new Terminal({ allowProposedApi: true });
  installFocusReports(term);
  term.open(document.body.appendChild(document.createElement("div")));
  const sent: string[] = [];
  term.onData((d) => sent.push(d));
  await new Promise<void>((done) => term.write("\x1b[?1004h", done));
  sent.length = 0;
  const textarea = term.textarea!;
  // The web view's way back to the window: focus, focus again, with no loss between.
  for (const event of ["blur", "focus", "focus", "blur", "blur", "focus", "focus"]) textarea.dispatchEvent(new FocusEvent(event));
  expect(sent.join("")).toBe("\x1b[I\x1b[O\x1b[I");
  expect(term.element!.classList.contains("focus")).toBe(true);
});
