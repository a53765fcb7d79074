import { describe, expect, it } from "vitest";
import { MAX_TITLE_CHARS, pathBasename, showableTitle, tabDisplayTitle } from "./tabTitle";
import { leaf, split, tab } from "./testTrees";
import type { LeafNode, ShellInfo, Tab } from "./types";

describe("pathBasename", () => {
  it.each([
    ["/Users/me/src/", "src"],
    ["/Users/me/src", "src"],
    ["/", ""],
    ["C:\\Users\\me\\", "me"],
    ["C:\\Users/me\\proj", "proj"],
    ["/a\\b/c", "c"],
    ["~", "~"],
    ["", ""],
    ["//", ""],
  ])("%j -> %j", (path, want) => {
    expect(pathBasename(path)).toBe(want);
  });
});

describe("tabDisplayTitle", () => {
  const shells: ShellInfo[] = [
    { id: "zsh", name: "zsh" },
    { id: "bash", name: "Bash" },
  ];
  const single = (l: Partial<LeafNode>, extra: Partial<Tab> = {}) => tab("t", leaf("A", l), "A", extra);

  it.each<[string, Tab, ShellInfo[], string]>([
    ["name wins over everything", single({ title: "vim", cwd: "/x" }, { name: "work" }), shells, "work"],
    ["leaf title", single({ title: "vim", cwd: "/Users/me/src/" }), shells, "vim"],
    ["empty title falls to cwd basename", single({ title: "", cwd: "/Users/me/src/" }), shells, "src"],
    ["root cwd falls to the shell name", single({ title: "", cwd: "/", shellId: "zsh" }), shells, "zsh"],
    ["empty shell list falls to the tab title", single({ cwd: "/", shellId: "zsh" }), [], "Shell"],
    ["unknown shell id falls to the tab title", single({ shellId: "fish" }), shells, "Shell"],
    ["no shell id matches no entry", single({}), shells, "Shell"],
    [
      "uses the active leaf, not the first",
      tab("t", split("s", "h", leaf("A", { title: "a" }), leaf("B", { cwd: "/b/proj" })), "B"),
      shells,
      "proj",
    ],
    ["active leaf id naming a split counts as none", tab("t", split("s", "h", leaf("A", { title: "a" }), leaf("B")), "s"), shells, "Shell"],
  ])("%s", (_name, t, list, want) => {
    expect(tabDisplayTitle(t, list)).toBe(want);
  });
});

describe("showableTitle", () => {
  it.each([
    ["plain", "vim main.c", "vim main.c"],
    ["a right-to-left override", "\u202Egnp.exe", "gnp.exe"],
    ["isolates and embeddings", "a\u2066b\u2069c\u202Ad\u202C", "abcd"],
    ["controls and a newline", "one\x07\ntwo\x1b[31m", "onetwo[31m"],
    ["zero-width and separators", "a\u200Bb\u2028c\uFEFF", "abc"],
    ["a broken surrogate pair", "x\uD83Dy\uDE00z", "xyz"],
    ["a whole emoji stays", "ok \u{1F600}", "ok \u{1F600}"],
    ["accents and CJK stay", "caf\u00e9 \u6f22\u5b57", "caf\u00e9 \u6f22\u5b57"],
  ])("%s", (_what, raw, shown) => {
    expect(showableTitle(raw)).toBe(shown);
  });

  it("caps a huge title", () => {
    expect(showableTitle("t".repeat(1 << 20))).toHaveLength(MAX_TITLE_CHARS);
  });
});
