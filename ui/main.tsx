// UI entry: the owners of settings, workspace and slots, outermost first, around the application root.

import { createRoot } from "react-dom/client";
import { invoke } from "./host";
import { isMac } from "./host/platform";
import { parseStoredWorkspace } from "./workspace/storedWorkspace";
import type { WorkspaceState } from "./workspace/types";
import { SettingsProvider } from "./settings/SettingsProvider";
import { loadPaneFontEarly } from "./settings/paneFontEarly";
import { loadSettings } from "./settings/settingsStorage";
import { WorkspaceProvider } from "./workspace/WorkspaceProvider";
import { SlotsProvider } from "./pane/SlotsProvider";
import { AppRoot } from "./App";

function storage(): Storage | null {
  try {
    return window.localStorage;
  } catch {
    return null;
  }
}

const paneFont = loadPaneFontEarly(document.fonts, loadSettings(storage()));

if (isMac) document.documentElement.classList.add("torvo-mac");

function render(restored: WorkspaceState | null): void {
  // No StrictMode: its double mount would start, close and restart every shell session.
  createRoot(document.getElementById("root")!).render(
    <SettingsProvider>
      <WorkspaceProvider restored={restored}>
        <SlotsProvider>
          <AppRoot />
        </SlotsProvider>
      </WorkspaceProvider>
    </SettingsProvider>,
  );
}

// A page started again after its web process died finds its window's workspace at the host and
// takes over the sessions still running there; a first start finds nothing. The first render also
// waits (briefly) for the panes' font, so the first pane is measured once, with it.
const restored = invoke<string | null>("layout_load")
  .then((text) => parseStoredWorkspace(text))
  .catch(() => null);
void Promise.all([restored, paneFont]).then(([workspace]) => render(workspace));
