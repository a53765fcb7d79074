// UI entry: the owners of settings, workspace and slots, outermost first, around the application root.

import { createRoot } from "react-dom/client";
import { invoke } from "./host";
import { isMac } from "./host/platform";
import { parseStoredWorkspace } from "./workspace/storedWorkspace";
import type { WorkspaceState } from "./workspace/types";
import { SettingsProvider } from "./settings/SettingsProvider";
import { WorkspaceProvider } from "./workspace/WorkspaceProvider";
import { SlotsProvider } from "./pane/SlotsProvider";
import { AppRoot } from "./App";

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
// takes over the sessions still running there; a first start finds nothing.
invoke<string | null>("layout_load")
  .then((text) => render(parseStoredWorkspace(text)))
  .catch(() => render(null));
