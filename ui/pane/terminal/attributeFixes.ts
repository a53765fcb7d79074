// Drawing fixes: the saved cursor keeps underline, scroll down fills with the current background,
// and the DEC line-drawing set draws 0x5F as a blank.

import type { IDisposable, Terminal } from "@xterm/xterm";
import type { WidgetInternals } from "./widgetInternals";

/**
 * Saving the cursor (ESC 7, CSI s, the alternate-screen switch) copies only the base colours and
 * flags, not the underline style kept beside them, so a restore drew underlined text plain.
 */
function keepUnderlineOnRestore(internals: WidgetInternals): IDisposable {
  const ih = internals.inputHandler;
  const save = ih.saveCursor;
  const restore = ih.restoreCursor;
  ih.saveCursor = function (params) {
    const done = save.call(this, params);
    this._activeBuffer.savedCurAttrData.extended = this._curAttrData.extended.clone();
    return done;
  };
  ih.restoreCursor = function (params) {
    const done = restore.call(this, params);
    this._curAttrData.extended = this._activeBuffer.savedCurAttrData.extended.clone();
    this._curAttrData.updateExtended();
    return done;
  };
  return {
    dispose() {
      ih.saveCursor = save;
      ih.restoreCursor = restore;
    },
  };
}

/** CSI n T with the blank rows in the current background, like scroll up. */
function scrollDownWithBackground(term: Terminal, internals: WidgetInternals): IDisposable {
  return term.parser.registerCsiHandler({ final: "T" }, (params) => {
    if (params.length > 1) return false; // the mouse-highlight form
    const ih = internals.inputHandler;
    const buf = ih._activeBuffer;
    // Past the region's height every line is blank already.
    let n = Math.min((params[0] as number) || 1, Math.max(1, buf.scrollBottom - buf.scrollTop + 1));
    while (n--) {
      buf.lines.splice(buf.ybase + buf.scrollBottom, 1);
      buf.lines.splice(buf.ybase + buf.scrollTop, 0, buf.getBlankLine(ih._eraseAttrData()));
    }
    ih._dirtyRowTracker.markRangeDirty(buf.scrollTop, buf.scrollBottom);
    return true;
  });
}

/** The line-drawing table is shared by every widget; 0x5F is a blank there, not an underscore. */
function blankUnderscoreInLineDrawing(internals: WidgetInternals): void {
  const ih = internals.inputHandler;
  const charsets = ih._charsetService;
  const before = charsets._charsets[0];
  ih.selectCharset("(0");
  const lineDrawing = charsets._charsets[0];
  charsets.setgCharset(0, before);
  if (lineDrawing && lineDrawing["`"] === "\u25c6") lineDrawing["_"] = " ";
}

export function installAttributeFixes(term: Terminal, internals: WidgetInternals): IDisposable[] {
  blankUnderscoreInLineDrawing(internals);
  return [keepUnderlineOnRestore(internals), scrollDownWithBackground(term, internals)];
}
