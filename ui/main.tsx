// UI entry: asks for what the first frame waits on, then loads the application's script, which is
// most of the page's, so the panes' font and the stored workspace arrive while it is parsed.

import { invoke } from "./host";
import { isMac } from "./host/platform";
import { parseStoredWorkspace } from "./workspace/storedWorkspace";
import { restoreSession, type RestoredStart } from "./workspace/restoreSession";
import { loadPaneFontEarly } from "./settings/paneFontEarly";
import { documentStorage, loadSettings } from "./settings/settingsStorage";
import { loadSettingsAtStart, sessionStore } from "./settings/settingsSync";
// The panes' faces must be known to the document before their font is asked for.
import "./pane/fonts.css";

if (isMac) document.documentElement.classList.add("torvo-mac");

// The first render waits (briefly) for the panes' font, so the first pane is measured once, with it.
const paneFont = loadPaneFontEarly(document.fonts, loadSettings(documentStorage()));

// A page started again after its web process died finds its window's workspace at the host and
// takes over the sessions still running there; a first start finds nothing.
const restored = invoke<string | null>("layout_load")
  .then((text) => parseStoredWorkspace(text))
  .catch(() => null);

// The settings every Torvo process shares, merged with this process's copy.
const settings = loadSettingsAtStart(invoke, documentStorage(), sessionStore());

// Otherwise, with "Restore tabs on start", the last session's windows come back.
const workspace = Promise.all([restored, settings]).then(
  ([again, start]): Promise<RestoredStart> | RestoredStart =>
    again ? { workspace: again } : start.settings.restoreTabs ? restoreSession(invoke) : { workspace: null },
);

Promise.all([import("./startApp"), workspace, settings, paneFont]).then(
  ([app, { workspace, notice }, start]) => app.startApp(workspace, start, notice),
  (e: unknown) => console.error("The application's script did not load:", e),
);
