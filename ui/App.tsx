// The application root: frame, palette, pane area and side panel, under the settings, workspace and slots owners.

import { useEffect, useRef, useState } from "react";
import { invoke } from "./host";
import { openUrl } from "./host/window";
import { isMac } from "./host/platform";
import { useSettings } from "./settings/SettingsProvider";
import { useStore } from "./workspace/WorkspaceProvider";
import type { ShellInfo } from "./workspace/types";
import { AppPalette, useKeyHandler } from "./palette";
import { AppPaneArea } from "./AppPaneArea";
import { AppTerminals } from "./AppTerminals";
import { focusLeafIfIdle } from "./palette/focusLeaf";
import { useNotificationClicks } from "./pane/notify/useNotificationClicks";
import { closeTabMessage, closeTabTitle, ConfirmDialog, installChromeFocusReturn, installLinkRule, useWindowClose, TitleBar, UpdateBanner, useFullscreen, useTitlebarOverlap, useUpdateCheck, useZenHint, ZenStrip, ZenToast } from "./frame";
import { SettingsSidebar } from "./panel";
import "./App.css";
import "./frame/frame.css";

export function AppRoot() {
  const { state, dispatch } = useStore();
  const { settings } = useSettings();
  const [sidebarOpen, setSidebarOpen] = useState(false);
  const [paletteOpen, setPaletteOpen] = useState(false);
  const [shells, setShells] = useState<ShellInfo[]>([]);
  const fullscreen = useFullscreen();
  const [update, dismissUpdate] = useUpdateCheck();
  const zen = settings.zenMode;
  const zenHint = useZenHint(zen);
  const overlap = useTitlebarOverlap(isMac);
  // Only in fullscreen does the system's title overlay cover the window; leaving it drops any shift.
  const shift = isMac && fullscreen && overlap !== 0 ? { transform: `translateY(${overlap}px)` } : undefined;

  useKeyHandler({ setPaletteOpen, setSidebarOpen });
  const windowClose = useWindowClose(state.tabs);
  useNotificationClicks(state, dispatch);

  useEffect(() => {
    let live = true;
    invoke<ShellInfo[]>("list_shells").then(
      (list) => {
        if (live && Array.isArray(list)) setShells(list);
      },
      () => {}, // an empty list still lets the user open tabs with the default shell
    );
    return () => {
      live = false;
    };
  }, []);

  useEffect(() => installLinkRule(document, openUrl), []);

  const latest = useRef(state);
  latest.current = state;
  useEffect(
    () =>
      installChromeFocusReturn(document, () => {
        const { tabs, activeTabId } = latest.current;
        if (document.activeElement instanceof HTMLElement) document.activeElement.blur();
        focusLeafIfIdle(tabs.find((t) => t.id === activeTabId)?.activeLeafId);
      }),
    [],
  );

  // Zen mode hides the panel; leaving zen mode must not bring it back open.
  useEffect(() => {
    if (zen) setSidebarOpen(false);
  }, [zen]);

  return (
    <div className="torvo-root" data-fullscreen={fullscreen ? "true" : undefined} style={shift}>
      {!zen && (
        <div data-sidebar-trigger="true">
          <TitleBar isMac={isMac} fullscreen={fullscreen} sidebarOpen={sidebarOpen} onToggleSidebar={() => setSidebarOpen((o) => !o)} onClose={() => void windowClose.requestClose()} />
        </div>
      )}
      {zen && <ZenStrip />}
      {zen && zenHint && <ZenToast />}
      {update && <UpdateBanner update={update} onDismiss={dismissUpdate} />}
      <AppPalette open={paletteOpen} setOpen={setPaletteOpen} setSidebarOpen={setSidebarOpen} shells={shells} />
      <AppPaneArea tabs={state.tabs} activeTabId={state.activeTabId} />
      <AppTerminals tabs={state.tabs} activeTabId={state.activeTabId} dispatch={dispatch} />
      {!zen && <SettingsSidebar open={sidebarOpen} onClose={() => setSidebarOpen(false)} />}
      {windowClose.busy && (
        <ConfirmDialog
          title={closeTabTitle("Torvo")}
          text={closeTabMessage(windowClose.busy)}
          confirmLabel="Close window"
          onConfirm={windowClose.confirm}
          onCancel={windowClose.cancel}
        />
      )}
    </div>
  );
}
