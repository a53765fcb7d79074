// The application: the owners of settings, workspace and slots, outermost first, around its root.

import { createRoot } from "react-dom/client";
import type { WorkspaceState } from "./workspace/types";
import { SettingsProvider } from "./settings/SettingsProvider";
import { WorkspaceProvider } from "./workspace/WorkspaceProvider";
import { SlotsProvider } from "./pane/SlotsProvider";
import { AppRoot } from "./App";
import type { SettingsAtStart } from "./settings/settingsSync";

/** `notice`: said once at start (a last session that could not be restored). */
export function startApp(restored: WorkspaceState | null, settings?: SettingsAtStart, notice?: string): void {
  // No StrictMode: its double mount would start, close and restart every shell session.
  createRoot(document.getElementById("root")!).render(
    <SettingsProvider start={settings}>
      <WorkspaceProvider restored={restored} notice={notice}>
        <SlotsProvider>
          <AppRoot />
        </SlotsProvider>
      </WorkspaceProvider>
    </SettingsProvider>,
  );
}
