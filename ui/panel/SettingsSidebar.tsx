// The side panel: Settings and About views, sliding in from the right over the panes.

import { X } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { invoke } from "../host";
import type { ShellInfo } from "../workspace/types";
import { lazyChunk, useChunk } from "../lazyChunk";
import { nextTabStop, tabStops } from "./panelFocus";
import { useSlide } from "./useSlide";
import "./panel.css";

type PanelView = "settings" | "about";

/** The views' code: a session that never opens the panel never fetches it. */
export const panelViews = lazyChunk(() => import("./panelViews"));

export function SettingsSidebar({ open, onClose }: { open: boolean; onClose: () => void }) {
  const [view, setView] = useState<PanelView>("settings");
  // The views are built when the panel first opens, not while the window starts, and then kept,
  // so closing slides them out and opening again finds them as they were.
  const [built, setBuilt] = useState(open);
  if (open && !built) setBuilt(true);
  // The header and the ways to close are here from the start: Escape works while the views arrive.
  const views = useChunk(panelViews, built, "the settings panel");
  const panel = useRef<HTMLElement>(null);
  const close = useRef(onClose);
  close.current = onClose;
  useSlide(panel, open, 250);

  // Asked when the panel is created, at start, so the views find the list ready when first built.
  const [shells, setShells] = useState<ShellInfo[]>([]);
  useEffect(() => {
    let live = true;
    invoke<ShellInfo[]>("list_shells").then(
      (list) => live && Array.isArray(list) && setShells(list),
      () => {}, // the box stays at "Detecting..." and the stored choice is kept
    );
    return () => {
      live = false;
    };
  }, []);

  // Opened from the keyboard, the panel is where the keys go next; a click on the Settings button
  // hands the keyboard back to the terminal as every click on the frame does.
  useEffect(() => {
    if (!open) return;
    panel.current?.querySelector<HTMLElement>(".torvo-panel-tab[aria-pressed='true']")?.focus({ preventScroll: true });
  }, [open]);

  useEffect(() => {
    if (!open) return;
    const onKey = (e: KeyboardEvent) => {
      if (e.key === "Escape") close.current();
    };
    // The terminal keeps the keys it handles to itself, so its Escape is taken before it gets there:
    // it closes the panel and does not reach the shell.
    const onTerminalKey = (e: KeyboardEvent) => {
      if (e.key !== "Escape" || !(e.target instanceof Element) || !e.target.closest(".xterm")) return;
      e.preventDefault();
      e.stopPropagation();
      close.current();
    };
    const onPress = (e: MouseEvent) => {
      const target = e.target;
      if (!(target instanceof Node) || panel.current?.contains(target)) return;
      // The title bar, the Settings button included, is not "outside": it toggles the panel itself.
      if (target instanceof Element && target.closest('[data-sidebar-trigger="true"]')) return;
      // Nor is a dialog the panel asked (the reset confirmation).
      if (target instanceof Element && target.closest(".torvo-dialog-layer")) return;
      close.current();
    };
    window.addEventListener("keydown", onTerminalKey, true);
    document.addEventListener("keydown", onKey);
    document.addEventListener("mousedown", onPress);
    return () => {
      window.removeEventListener("keydown", onTerminalKey, true);
      document.removeEventListener("keydown", onKey);
      document.removeEventListener("mousedown", onPress);
    };
  }, [open]);

  const viewButton = (id: PanelView, label: string) => (
    <button type="button" className="torvo-panel-tab" aria-pressed={view === id} onClick={() => setView(id)}>
      {label}
    </button>
  );

  return (
    <aside
      ref={panel}
      onKeyDown={(e) => {
        if (e.key !== "Tab" || e.ctrlKey || e.altKey || e.metaKey) return;
        const next = nextTabStop(tabStops(e.currentTarget), document.activeElement, e.shiftKey);
        if (!next) return;
        e.preventDefault();
        next.focus();
      }}
      className="torvo-sidebar"
      data-open={open ? "true" : "false"}
      aria-label="Settings and About"
      aria-hidden={!open}
      inert={!open}
    >
      <div className="torvo-sidebar-header">
        {viewButton("settings", "Settings")}
        {viewButton("about", "About")}
        <button type="button" className="torvo-panel-close" aria-label="Close panel" title="Close panel" onClick={onClose}>
          <X size={14} strokeWidth={1.75} />
        </button>
      </div>
      <div className="torvo-sidebar-body torvo-font-thin">
        {built && views && (
          <>
            <div className="torvo-panel-view" data-selected={view === "settings" ? "true" : "false"} inert={view !== "settings"}>
              <views.SettingsView shells={shells} />
            </div>
            <div className="torvo-panel-view" data-selected={view === "about" ? "true" : "false"} inert={view !== "about"}>
              <views.AboutView />
            </div>
          </>
        )}
      </div>
    </aside>
  );
}
