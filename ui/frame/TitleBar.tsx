// The title bar: brand, tab bar, drag spacer, Settings button and the window's own buttons.

import { Copy, Maximize2, Minimize2, Minus, SlidersHorizontal, Square, X } from "lucide-react";
import type { ReactNode } from "react";
import { getCurrentWindow } from "../host/window";
import { DRAG_REGION_ATTRIBUTE } from "../host/dragRegions";
import { useStore } from "../workspace/WorkspaceProvider";
import { useTabProgress } from "../workspace/useTabProgress";
import { ProgressBar } from "./ProgressBar";
import { TabBar } from "./TabBar";
import { useMaximized } from "./useFullscreen";

export interface TitleBarProps {
  isMac: boolean;
  fullscreen: boolean;
  sidebarOpen: boolean;
  onToggleSidebar: () => void;
  /** The Close button: closes the window, asking first while programs run. */
  onClose: () => void;
}

const drag = { [DRAG_REGION_ATTRIBUTE]: "" };
const ignore = () => {}; // window operations fail silently: there is nothing the user could do

function WindowButton(props: { label: string; title?: string; close?: boolean; onClick: () => void; children: ReactNode }) {
  return (
    <button
      type="button"
      className={props.close ? "torvo-winbtn torvo-winbtn-close" : "torvo-winbtn"}
      aria-label={props.label}
      title={props.title ?? props.label}
      onClick={props.onClick}
    >
      {props.children}
    </button>
  );
}

export function TitleBar({ isMac, fullscreen, sidebarOpen, onToggleSidebar, onClose }: TitleBarProps) {
  const win = getCurrentWindow();
  const maximized = useMaximized();
  const progress = useTabProgress(useStore().state.activeTabId);
  const chord = isMac ? "\u2303\u2318F" : "F11";
  const fullscreenLabel = fullscreen ? "Exit Full Screen" : "Enter Full Screen";

  const close = <WindowButton key="close" label="Close" close onClick={onClose}><X size={15} strokeWidth={1.5} /></WindowButton>;
  const minimize = <WindowButton key="min" label="Minimize" onClick={() => void win.minimize().catch(ignore)}><Minus size={15} strokeWidth={1.5} /></WindowButton>;
  const maximize = (
    <WindowButton key="max" label={maximized ? "Restore" : "Maximize"} onClick={() => void win.toggleMaximize().catch(ignore)}>
      {maximized ? <Copy size={12} strokeWidth={1.5} /> : <Square size={12} strokeWidth={1.5} />}
    </WindowButton>
  );
  const full = (
    <WindowButton key="full" label={fullscreenLabel} title={`${fullscreenLabel} (${chord})`} onClick={() => void win.setFullscreen(!fullscreen).catch(ignore)}>
      {fullscreen ? <Minimize2 size={14} strokeWidth={1.5} /> : <Maximize2 size={14} strokeWidth={1.5} />}
    </WindowButton>
  );
  const brand = <div key="brand" className="torvo-brand-mark" {...drag}>TORVO</div>;
  const settings = (
    <button
      key="settings"
      type="button"
      className="torvo-settings-btn"
      aria-label="Settings"
      aria-pressed={sidebarOpen}
      title={`Settings & About (${isMac ? "\u2318," : "Ctrl+,"})`}
      onClick={onToggleSidebar}
    >
      <SlidersHorizontal size={15} strokeWidth={1.5} />
    </button>
  );
  const tabs = <TabBar key="tabs" />;
  const spacer = <div key="spacer" className="torvo-titlebar-spacer" {...drag} />;

  const pieces = isMac
    ? [...(fullscreen ? [] : [close, minimize, full]), tabs, spacer, settings, brand]
    : [brand, tabs, spacer, settings, minimize, maximize, full, close];
  return (
    <div className="torvo-titlebar">
      {pieces}
      <ProgressBar className="torvo-titlebar-progress" progress={progress} />
    </div>
  );
}
