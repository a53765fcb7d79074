// The tab bar: tab entries, the new-tab button with its shell picker, the tab menu, renaming and closing.

import { ChevronDown, Plus } from "lucide-react";
import { useCallback, useEffect, useRef, useState } from "react";
import { invoke } from "../host";
import { RENAME_TAB_EVENT } from "../palette";
import { focusLeafIfIdle } from "../palette/focusLeaf";
import { useSettings } from "../settings/SettingsProvider";
import { sessionIdsOfTab } from "../workspace/paneTree";
import { tabDisplayTitle } from "../workspace/tabTitle";
import type { ShellInfo, Tab } from "../workspace/types";
import { useStore } from "../workspace/WorkspaceProvider";
import { busyPrograms } from "./busyPrograms";
import { CloseTabDialog } from "./CloseTabDialog";
import { effectiveDefaultShell } from "./effectiveShell";
import { menuPosition, pickerPosition } from "./popupPlacement";
import { ShellPicker } from "./ShellPicker";
import { TabEntry } from "./TabEntry";
import { TabMenu } from "./TabMenu";
import { TAB_ROW_STOPS, tabRowStep } from "./tabRowKeys";
import { useTabDrag } from "./useTabDrag";
import { useTabRowScroll } from "./useTabRowScroll";

interface MenuState {
  tabId: string;
  label: string;
  x: number;
  y: number;
}
interface ConfirmState {
  tabId: string;
  label: string;
  names: string[];
}

const queryBusy = (id: string) => invoke<string | null>("pty_busy", { id });

export function TabBar() {
  const { state, dispatch } = useStore();
  const { settings } = useSettings();
  const [shells, setShells] = useState<ShellInfo[]>([]);
  const [picker, setPicker] = useState<{ open: boolean; left: number; top: number }>({ open: false, left: 0, top: 36 });
  const [menu, setMenu] = useState<MenuState | null>(null);
  const [confirm, setConfirm] = useState<ConfirmState | null>(null);
  const [renaming, setRenaming] = useState<string | null>(null);
  const newTabButton = useRef<HTMLButtonElement>(null);
  const row = useRef<HTMLDivElement>(null);
  const drag = useTabDrag(state.tabs, dispatch, row);
  const overflow = useTabRowScroll(row, state.activeTabId, state.tabs.length);
  const latest = useRef(state);
  latest.current = state;

  // The rename field and the dialog take the keyboard with them when they go: hand it back to the
  // active pane once the change has landed, unless the user has focused something else meanwhile.
  const returnFocus = useCallback(() => {
    setTimeout(() => {
      const { tabs, activeTabId } = latest.current;
      focusLeafIfIdle(tabs.find((t) => t.id === activeTabId)?.activeLeafId);
    }, 0);
  }, []);

  useEffect(() => {
    let live = true;
    invoke<ShellInfo[]>("list_shells").then(
      (list) => live && Array.isArray(list) && setShells(list),
      () => {}, // an empty list still opens tabs with the host's default shell
    );
    return () => {
      live = false;
    };
  }, []);

  useEffect(() => {
    const onRename = (e: Event) => {
      const tabId = (e as CustomEvent<unknown>).detail;
      if (typeof tabId === "string") setRenaming(tabId);
    };
    window.addEventListener(RENAME_TAB_EVENT, onRename);
    return () => window.removeEventListener(RENAME_TAB_EVENT, onRename);
  }, []);

  const requestCloseTab = useCallback(
    async (tab: Tab, label: string) => {
      const names = await busyPrograms(sessionIdsOfTab(tab), queryBusy).catch(() => []);
      if (names.length === 0) dispatch({ type: "CLOSE_TAB", tabId: tab.id });
      else setConfirm({ tabId: tab.id, label, names });
    },
    [dispatch],
  );

  const defaultShell = effectiveDefaultShell(settings.defaultShellId, shells);
  const togglePicker = () =>
    setPicker((p) => {
      if (p.open) return { ...p, open: false };
      const rect = newTabButton.current?.getBoundingClientRect();
      return { open: true, ...pickerPosition({ left: rect?.left ?? 0, bottom: rect?.bottom ?? 32 }, window.innerWidth) };
    });
  const closePicker = useCallback(() => setPicker((p) => (p.open ? { ...p, open: false } : p)), []);
  const newTab = (shellId: string | undefined) => dispatch(shellId ? { type: "NEW_TAB", shellId } : { type: "NEW_TAB" });

  const menuTab = menu ? state.tabs.find((t) => t.id === menu.tabId) : undefined;

  return (
    <>
      <div
        className="torvo-tabstrip"
        onKeyDown={(e) => {
          if (e.ctrlKey || e.altKey || e.metaKey || e.shiftKey) return;
          const stops = Array.from(e.currentTarget.querySelectorAll<HTMLElement>(TAB_ROW_STOPS));
          const next = tabRowStep(e.key, stops.indexOf(document.activeElement as HTMLElement), stops.length);
          if (next === null) return;
          e.preventDefault();
          stops[next].focus();
          stops[next].scrollIntoView?.({ block: "nearest", inline: "nearest" });
        }}
      >
        <div
          className="torvo-tabbar"
          ref={row}
          role="tablist"
          data-more-before={overflow.before ? "true" : undefined}
          data-more-after={overflow.after ? "true" : undefined}
          onScroll={closePicker}
          {...drag.rowHandlers}
        >
          {state.tabs.map((tab) => {
            const label = tabDisplayTitle(tab, shells);
            return (
              <TabEntry
                key={tab.id}
                tab={tab}
                label={label}
                active={tab.id === state.activeTabId}
                dragging={drag.draggingId === tab.id}
                renaming={renaming === tab.id}
                elementRef={(el) => drag.setElement(tab.id, el)}
                pointer={drag.handlers(tab.id)}
                onSelect={() => dispatch({ type: "SELECT_TAB", tabId: tab.id })}
                onKeySelect={() => {
                  dispatch({ type: "SELECT_TAB", tabId: tab.id });
                  if (document.activeElement instanceof HTMLElement) document.activeElement.blur();
                  returnFocus();
                }}
                onRename={() => setRenaming(tab.id)}
                onRenameDone={(name) => {
                  setRenaming((r) => (r === tab.id ? null : r));
                  if (name !== undefined) dispatch({ type: "RENAME_TAB", tabId: tab.id, name });
                  returnFocus();
                }}
                onClose={() => void requestCloseTab(tab, label)}
                onMenu={(x, y) => setMenu({ tabId: tab.id, label, ...menuPosition(x, y, window.innerWidth) })}
              />
            );
          })}
        </div>
        <button
          type="button"
          ref={newTabButton}
          className="torvo-newtab"
          aria-label="New tab"
          aria-pressed={picker.open}
          aria-haspopup="menu"
          // The tooltip would cover the open picker's heading.
          title={picker.open ? undefined : "New tab \u2014 click for shell picker"}
          onClick={() => (shells.length <= 1 ? newTab(defaultShell) : togglePicker())}
          onContextMenu={(e) => {
            e.preventDefault();
            togglePicker();
          }}
        >
          <Plus size={14} strokeWidth={1.75} />
          <ChevronDown size={10} strokeWidth={1.75} />
        </button>
      </div>
      {picker.open && (
        <ShellPicker
          left={picker.left}
          top={picker.top}
          shells={shells}
          defaultShellId={defaultShell}
          anchor={newTabButton}
          onChoose={(id) => {
            newTab(id);
            closePicker();
          }}
          onClose={closePicker}
        />
      )}
      {menu && menuTab && (
        <TabMenu
          tab={menuTab}
          x={menu.x}
          y={menu.y}
          onClose={() => setMenu(null)}
          onColour={(color) => dispatch(color ? { type: "SET_TAB_COLOR", tabId: menuTab.id, color } : { type: "SET_TAB_COLOR", tabId: menuTab.id })}
          onRename={() => setRenaming(menuTab.id)}
          onAutomaticName={() => dispatch({ type: "RENAME_TAB", tabId: menuTab.id })}
          onCloseTab={() => void requestCloseTab(menuTab, menu.label)}
        />
      )}
      {confirm && (
        <CloseTabDialog
          label={confirm.label}
          names={confirm.names}
          onConfirm={() => {
            dispatch({ type: "CLOSE_TAB", tabId: confirm.tabId });
            setConfirm(null);
            returnFocus();
          }}
          onCancel={() => {
            setConfirm(null);
            returnFocus();
          }}
        />
      )}
    </>
  );
}
