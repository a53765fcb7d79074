// UI entry: the owners of settings, workspace and slots, outermost first, around the application root.

import { createRoot } from "react-dom/client";
import { isMac } from "./host/platform";
import { SettingsProvider } from "./settings/SettingsProvider";
import { WorkspaceProvider } from "./workspace/WorkspaceProvider";
import { SlotsProvider } from "./pane/SlotsProvider";
import { AppRoot } from "./App";

if (isMac) document.documentElement.classList.add("torvo-mac");

// No StrictMode: its double mount would start, close and restart every shell session.
createRoot(document.getElementById("root")!).render(
  <SettingsProvider>
    <WorkspaceProvider>
      <SlotsProvider>
        <AppRoot />
      </SlotsProvider>
    </WorkspaceProvider>
  </SettingsProvider>,
);
