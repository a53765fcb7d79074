import { describe, expect, it } from "vitest";
import { pasteFromClipboard, pastePaths, type ClipboardAnswer } from "./clipboardPaste";

type Host = ClipboardAnswer | "fail";
type Web = string | "fail";

describe("pasteFromClipboard", () => {
  it.each<[string, Host, Web, string[]]>([
    ["text", { kind: "text", text: "echo hi\n" }, "web", ["echo hi\n"]],
    ["an image as its path", { kind: "image", path: "/tmp/p/a.png" }, "web", ["/tmp/p/a.png"]],
    ["an image path that needs quotes", { kind: "image", path: "/tmp/my dir/a.png" }, "web", ['"/tmp/my dir/a.png"']],
    ["nothing for an empty clipboard", { kind: "empty" }, "web", []],
    ["nothing for empty text", { kind: "text", text: "" }, "web", []],
    ["the web view's text when the host fails", "fail", "web", ["web"]],
    ["nothing when both fail", "fail", "fail", []],
    ["nothing when the host fails and the web view is empty", "fail", "", []],
  ])("pastes %s", async (_what, host, web, want) => {
    const pasted: string[] = [];
    await pasteFromClipboard({
      readClipboard: () => (host === "fail" ? Promise.reject(new Error("no display")) : Promise.resolve(host)),
      readWebClipboard: () => (web === "fail" ? Promise.reject(new Error("denied")) : Promise.resolve(web)),
      paste: (t) => pasted.push(t),
    });
    expect(pasted).toEqual(want);
  });

  it("never asks the web view when the host answered", async () => {
    let asked = false;
    await pasteFromClipboard({
      readClipboard: () => Promise.resolve({ kind: "empty" }),
      readWebClipboard: () => ((asked = true), Promise.resolve("x")),
      paste: () => {},
    });
    expect(asked).toBe(false);
  });
});

describe("pastePaths", () => {
  it("quotes each path, joins with one blank, and types nothing for none", () => {
    const pasted: string[] = [];
    pastePaths(["/d/My File.txt", "/d/a$b", "/d/plain"], (t) => pasted.push(t));
    pastePaths([], (t) => pasted.push(t));
    expect(pasted).toEqual(['"/d/My File.txt" "/d/a\\$b" /d/plain']);
  });
});
