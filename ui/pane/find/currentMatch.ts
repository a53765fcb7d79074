// Paints the find bar's current match in its own colour, above the selection that marks it.

import type { IDecoration, IDisposable, IMarker } from "@xterm/xterm";

/** The current match's background: brighter than every other match, never the selection grey. */
export const CURRENT_MATCH_BACKGROUND = "#2d5a48";

/** What the highlight needs of the terminal widget. */
export interface CurrentMatchTerminal {
  readonly cols: number;
  /** The selection in buffer cells, the end exclusive; the search add-on selects the current match. */
  getSelectionPosition(): { start: { x: number; y: number }; end: { x: number; y: number } } | undefined;
  /** The cursor's buffer line, from which markers are placed. */
  cursorLine(): number;
  registerMarker(offset: number): IMarker | undefined;
  registerDecoration(options: {
    marker: IMarker;
    x: number;
    width: number;
    backgroundColor: string;
    layer: "top";
  }): IDecoration | undefined;
}

/** The cells of a selection, one run per line: [line, first column, width]. */
export function selectionRuns(
  sel: { start: { x: number; y: number }; end: { x: number; y: number } },
  cols: number,
): [number, number, number][] {
  const runs: [number, number, number][] = [];
  for (let y = sel.start.y; y <= sel.end.y; y++) {
    const from = y === sel.start.y ? sel.start.x : 0;
    const to = y === sel.end.y ? sel.end.x : cols;
    if (to > from) runs.push([y, from, to - from]);
  }
  return runs;
}

/**
 * The selection is drawn over ordinary decorations, so the search add-on's own colour for the
 * current match never shows; a decoration on the top layer is drawn above the selection.
 */
export class CurrentMatchHighlight {
  private parts: IDisposable[] = [];

  constructor(private readonly term: CurrentMatchTerminal) {}

  /** Paints the match the search just selected, replacing the previous one. */
  show(): void {
    this.clear();
    const sel = this.term.getSelectionPosition();
    if (!sel) return;
    const cursor = this.term.cursorLine();
    for (const [line, x, width] of selectionRuns(sel, this.term.cols)) {
      const marker = this.term.registerMarker(line - cursor);
      if (!marker) continue;
      this.parts.push(marker);
      const decoration = this.term.registerDecoration({ marker, x, width, backgroundColor: CURRENT_MATCH_BACKGROUND, layer: "top" });
      if (!decoration) continue;
      decoration.onRender((el) => el.classList.add("torvo-find-current"));
      this.parts.push(decoration);
    }
  }

  clear(): void {
    for (const p of this.parts.splice(0)) p.dispose();
  }
}
