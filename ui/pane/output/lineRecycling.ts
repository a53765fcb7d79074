// Recycled buffer lines keep their own empty side tables. Once the scrollback is full the widget
// (xterm 6) reuses its oldest line for each new one, but gives it two fresh objects for combined
// characters and extended attributes every time, almost always empty. The line is long-lived,
// so each pair outlives the young generation and piles up as old garbage: two objects per line a
// flood scrolls, tens of megabytes per flood, collected only by a full collection. Here an empty
// table the line already had is put back in place of the new empty one, which then dies young.
// A widget whose lines have another shape is left alone.

import type { Terminal } from "@xterm/xterm";

type Tables = Record<string, unknown>;

interface Line {
  _combined: Tables;
  _extendedAttrs: Tables;
  copyFrom(line: Line): void;
  fill(cell: unknown, respectProtect?: boolean): void;
}

const patched = new WeakSet<object>();

function isEmpty(table: Tables): boolean {
  for (const _ in table) return false;
  return true;
}

/** After `line` changed: each side table that was empty before and is empty again goes back. */
function restoreEmptyTables(line: Line, combined: Tables, extended: Tables, keepCombined: boolean, keepExtended: boolean): void {
  if (keepCombined && line._combined !== combined && isEmpty(line._combined)) line._combined = combined;
  if (keepExtended && line._extendedAttrs !== extended && isEmpty(line._extendedAttrs)) line._extendedAttrs = extended;
}

function linePrototypeOf(term: Terminal): Line | null {
  try {
    const core = (term as unknown as { _core?: { buffer?: { lines?: { get?(i: number): unknown } } } })._core;
    const line = core?.buffer?.lines?.get?.(0) as Partial<Line> | undefined;
    if (!line || typeof line !== "object") return null;
    const proto = Object.getPrototypeOf(line) as Partial<Line> | null;
    const fine =
      !!proto &&
      typeof proto.copyFrom === "function" &&
      typeof proto.fill === "function" &&
      typeof line._combined === "object" &&
      typeof line._extendedAttrs === "object";
    return fine ? (proto as Line) : null;
  } catch {
    return null;
  }
}

/**
 * Makes the widget's line class keep empty side tables across recycling and blanking. Applies
 * once per class (every terminal in the page shares it); true when the class has it.
 */
export function keepEmptyLineTables(term: Terminal): boolean {
  const proto = linePrototypeOf(term);
  if (!proto) return false;
  if (patched.has(proto)) return true;
  patched.add(proto);
  const copyFrom = proto.copyFrom;
  const fill = proto.fill;
  // No closures here: these run once per scrolled line.
  proto.copyFrom = function (this: Line, line: Line) {
    const combined = this._combined;
    const extended = this._extendedAttrs;
    const keepCombined = isEmpty(combined);
    const keepExtended = isEmpty(extended);
    copyFrom.call(this, line);
    restoreEmptyTables(this, combined, extended, keepCombined, keepExtended);
  };
  proto.fill = function (this: Line, cell: unknown, respectProtect?: boolean) {
    const combined = this._combined;
    const extended = this._extendedAttrs;
    const keepCombined = isEmpty(combined);
    const keepExtended = isEmpty(extended);
    fill.call(this, cell, respectProtect);
    restoreEmptyTables(this, combined, extended, keepCombined, keepExtended);
  };
  return true;
}
