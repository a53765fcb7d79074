import { describe, expect, it, vi } from "vitest";
import { installOsc52, parseOsc52 } from "./osc52Clipboard";

const b64 = (text: string) => btoa(String.fromCharCode(...new TextEncoder().encode(text)));

describe("parseOsc52", () => {
  it.each<[string, string, ReturnType<typeof parseOsc52>]>([
    ["the clipboard", `c;${b64("hi")}`, { kind: "write", clipboard: true, primary: false, text: "hi" }],
    ["no target means the clipboard", `;${b64("x")}`, { kind: "write", clipboard: true, primary: false, text: "x" }],
    ["the selection and cut buffer names", `s0;${b64("x")}`, { kind: "write", clipboard: true, primary: false, text: "x" }],
    ["the primary selection only", `p;${b64("é ü")}`, { kind: "write", clipboard: false, primary: true, text: "é ü" }],
    ["both", `pc;${b64("a\nb")}`, { kind: "write", clipboard: true, primary: true, text: "a\nb" }],
    ["an empty text", "c;", { kind: "write", clipboard: true, primary: false, text: "" }],
    ["a read", "c;?", { kind: "refused", reason: "read" }],
    ["a read of the primary selection", "p;?", { kind: "refused", reason: "read" }],
    ["no separator", "aGk=", { kind: "refused", reason: "malformed" }],
    ["not base64", "c;hi there!", { kind: "refused", reason: "malformed" }],
    ["a cut base64 quantum", "c;aGk=a", { kind: "refused", reason: "malformed" }],
    ["bytes that are not UTF-8", `c;${btoa("\xff\xfe")}`, { kind: "refused", reason: "malformed" }],
    ["only targets it does not have", `q;${b64("x")}`, { kind: "refused", reason: "no target" }],
  ])("%s", (_name, payload, want) => {
    expect(parseOsc52(payload)).toEqual(want);
  });

  it("refuses text over the cap whole, and takes text exactly at it", () => {
    expect(parseOsc52(`c;${b64("x".repeat(30))}`, 30)).toEqual({ kind: "write", clipboard: true, primary: false, text: "x".repeat(30) });
    expect(parseOsc52(`c;${b64("x".repeat(31))}`, 30)).toEqual({ kind: "refused", reason: "too large" });
    // far too long to be worth decoding
    expect(parseOsc52(`c;${"A".repeat(1000)}`, 30)).toEqual({ kind: "refused", reason: "too large" });
  });
});

describe("installOsc52", () => {
  function setup(enabled: boolean, hasPrimary: boolean) {
    let handler: (data: string) => boolean = () => false;
    const deps = {
      enabled: () => enabled,
      hasPrimary,
      writeClipboard: vi.fn(() => Promise.resolve()),
      writePrimary: vi.fn(() => Promise.resolve()),
    };
    installOsc52({ registerOscHandler: (_id, cb) => ((handler = cb), { dispose() {} }) }, deps);
    vi.spyOn(console, "warn").mockImplementation(() => {});
    return { deps, send: (payload: string) => handler(payload) };
  }

  it("writes each named target, consumes every request, and does nothing when switched off", () => {
    const on = setup(true, true);
    expect(on.send(`pc;${b64("both")}`)).toBe(true);
    expect(on.send("c;?")).toBe(true);
    expect(on.deps.writeClipboard.mock.calls).toEqual([["both"]]);
    expect(on.deps.writePrimary.mock.calls).toEqual([["both"]]);

    const noPrimary = setup(true, false);
    noPrimary.send(`p;${b64("x")}`);
    expect(noPrimary.deps.writePrimary).not.toHaveBeenCalled();

    const off = setup(false, true);
    expect(off.send(`c;${b64("x")}`)).toBe(true);
    expect(off.deps.writeClipboard).not.toHaveBeenCalled();
  });
});
