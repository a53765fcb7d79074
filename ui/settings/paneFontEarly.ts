// Loads the panes' chosen font as the page starts, so the first pane measures its cells once.

import { cssFontName } from "./fontFamilyStack";
import type { Settings } from "./settingsRecord";

/** The longest the page's first render waits for the panes' font. */
export const PANE_FONT_WAIT_MS = 200;

/**
 * Asks for the chosen font's regular face and resolves once it is in, or after `waitMs`, or at
 * once when it cannot load. Awaited before the first render: a font whose load finishes while the
 * page is busy rendering arrives only after the first pane measured its cells with a fallback,
 * and that pane and its shell are then resized (the prompt redrawn) a moment later. Only the
 * chosen family: its fallbacks load when a pane needs them; a font that is not one of the page's
 * own resolves with nothing.
 */
export function loadPaneFontEarly(
  fonts: Pick<FontFaceSet, "load"> | undefined,
  settings: Pick<Settings, "fontFamily" | "fontSize">,
  waitMs = PANE_FONT_WAIT_MS,
): Promise<void> {
  if (!fonts) return Promise.resolve();
  let loading: Promise<unknown>;
  try {
    loading = fonts.load(`${settings.fontSize}px ${cssFontName(settings.fontFamily)}`);
  } catch {
    return Promise.resolve();
  }
  return new Promise<void>((resolve) => {
    const timer = setTimeout(resolve, waitMs);
    const done = () => {
      clearTimeout(timer);
      resolve();
    };
    loading.then(done, done);
  });
}
