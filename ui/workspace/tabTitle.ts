// The visible label of a tab, derived from its name, its active pane and the shell list.

import { findNode } from "./paneTree";
import type { ShellInfo, Tab } from "./types";

/** The last path component; either slash counts as a separator and trailing ones are ignored. */
export function pathBasename(path: string): string {
  const trimmed = path.replace(/[/\\]+$/, "");
  const cut = Math.max(trimmed.lastIndexOf("/"), trimmed.lastIndexOf("\\"));
  return cut < 0 ? trimmed : trimmed.slice(cut + 1);
}

/** Longest label a tab shows; a program's title past this is cut. */
export const MAX_TITLE_CHARS = 4096;

// Controls, format characters (bidirectional overrides and isolates among them), line and
// paragraph separators, and halves of broken surrogate pairs: none belongs in a one-line label,
// and an override reverses the text after it.
const UNSHOWABLE = /[\p{Cc}\p{Cf}\p{Zl}\p{Zp}]|[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/gu;

/** A label as a tab may show it: one line, no hidden characters, capped. */
export function showableTitle(text: string): string {
  return text.slice(0, MAX_TITLE_CHARS).replace(UNSHOWABLE, "").trim();
}

/** Name, else the active leaf's title, its directory's basename, its shell's name, else "Shell". */
export function tabDisplayTitle(tab: Tab, shells: readonly ShellInfo[]): string {
  return showableTitle(rawTabTitle(tab, shells)) || tab.title;
}

function rawTabTitle(tab: Tab, shells: readonly ShellInfo[]): string {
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
