// The visible label of a tab, derived from its name, its active pane and the shell list.

import { findNode } from "./paneTree";
import type { ShellInfo, Tab } from "./types";

/** The last path component; either slash counts as a separator and trailing ones are ignored. */
export function pathBasename(path: string): string {
  const trimmed = path.replace(/[/\\]+$/, "");
  const cut = Math.max(trimmed.lastIndexOf("/"), trimmed.lastIndexOf("\\"));
  return cut < 0 ? trimmed : trimmed.slice(cut + 1);
}

/** Name, else the active leaf's title, its directory's basename, its shell's name, else "Shell". */
export function tabDisplayTitle(tab: Tab, shells: readonly ShellInfo[]): string {
  if (tab.name) return tab.name;
  const node = findNode(tab.root, tab.activeLeafId);
  if (node?.kind === "leaf") {
    if (node.title) return node.title;
    const base = node.cwd !== undefined ? pathBasename(node.cwd) : "";
    if (base) return base;
    if (node.shellId !== undefined) {
      const shell = shells.find((s) => s.id === node.shellId);
      if (shell?.name) return shell.name;
    }
  }
  return tab.title;
}
