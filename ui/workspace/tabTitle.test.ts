import { describe, expect, it } from "vitest";
import { pathBasename, tabDisplayTitle } from "./tabTitle";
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
