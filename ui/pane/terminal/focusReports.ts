// Focus reports (mode 1004) for changes of focus only. The web view tells the page twice that its
// window got the focus back, with no loss in between, and the widget reported each: programs read
// two focus-in reports for one return to the window.

import type { IDisposable, Terminal } from "@xterm/xterm";
import type { CoreService } from "./widgetInternals";

type Handler = (this: Core, event?: FocusEvent) => void;

interface Core {
  _handleTextAreaFocus?: Handler;
  _handleTextAreaBlur?: Handler;
  element?: HTMLElement;
  coreService: CoreService;
}

/** Runs the widget's handler without a report when the focus it reports is already the one reported. */
function quietWhen(core: Core, key: "_handleTextAreaFocus" | "_handleTextAreaBlur", focused: boolean): () => void {
  const handle = core[key];
  if (typeof handle !== "function") return () => {};
  core[key] = function (this: Core, event?: FocusEvent) {
    const modes = this.coreService.decPrivateModes;
    // The widget marks its element while it has the focus and unmarks it on every loss.
    const unchanged = (this.element?.classList.contains("focus") ?? false) === focused;
    if (!unchanged || !modes.sendFocus) return handle.call(this, event);
    modes.sendFocus = false;
    try {
      handle.call(this, event);
    } finally {
      modes.sendFocus = true;
    }
  };
  return () => delete core[key];
}

export function installFocusReports(term: Terminal): IDisposable {
  const core = (term as unknown as { _core?: Core })._core;
  if (!core) return { dispose() {} };
  const undo = [quietWhen(core, "_handleTextAreaFocus", true), quietWhen(core, "_handleTextAreaBlur", false)];
  return {
    dispose() {
      for (const u of undo) u();
    },
  };
}
