// The new-tab shell picker: one row per detected shell, the effective default marked.

import { useRef, type RefObject } from "react";
import { createPortal } from "react-dom";
import type { ShellInfo } from "../workspace/types";
import { useMenuKeys } from "./useMenuKeys";
import { usePopupDismiss } from "./usePopupDismiss";

export interface ShellPickerProps {
  left: number;
  top: number;
  shells: readonly ShellInfo[];
  defaultShellId: string | undefined;
  /** The new-tab button: presses on it toggle the picker rather than count as outside. */
  anchor: RefObject<HTMLElement | null>;
  onChoose: (shellId: string) => void;
  onClose: () => void;
}

export function ShellPicker({ left, top, shells, defaultShellId, anchor, onChoose, onClose }: ShellPickerProps) {
  const panel = useRef<HTMLDivElement>(null);
  usePopupDismiss(panel, onClose, anchor);
  useMenuKeys(panel);
  return createPortal(
    <div ref={panel} className="torvo-popup torvo-shell-picker torvo-anim-pop" role="menu" aria-label="New tab with" style={{ left, top }}>
      <div className="torvo-popup-heading">New tab with</div>
      {shells.length === 0 && <div className="torvo-popup-empty">No shells detected</div>}
      {shells.map((shell) => (
        <button key={shell.id} type="button" role="menuitem" className="torvo-popup-item" onClick={() => onChoose(shell.id)}>
          <span>{shell.name}</span>
          {shell.id === defaultShellId && <span className="torvo-popup-tag">default</span>}
        </button>
      ))}
    </div>,
    document.body,
  );
}
