// Confirmation before closing a tab whose panes still run programs.

import { useEffect, useRef } from "react";
import { createPortal } from "react-dom";
import { closeTabMessage, closeTabTitle } from "./busyPrograms";

export interface CloseTabDialogProps {
  label: string;
  names: readonly string[];
  onConfirm: () => void;
  onCancel: () => void;
}

export function CloseTabDialog({ label, names, onConfirm, onCancel }: CloseTabDialogProps) {
  const confirmButton = useRef<HTMLButtonElement>(null);
  const actions = useRef({ onConfirm, onCancel });
  actions.current = { onConfirm, onCancel };

  useEffect(() => {
    confirmButton.current?.focus();
    // Before any other handler: the terminal and the window chords must not see these keys.
    const onKey = (e: KeyboardEvent) => {
      if (e.key !== "Enter" && e.key !== "Escape") return;
      e.preventDefault();
      e.stopPropagation();
      if (e.key === "Enter") actions.current.onConfirm();
      else actions.current.onCancel();
    };
    window.addEventListener("keydown", onKey, true);
    return () => window.removeEventListener("keydown", onKey, true);
  }, []);

  return createPortal(
    <div
      className="torvo-dialog-layer"
      onMouseDown={(e) => {
        if (e.target === e.currentTarget) onCancel();
      }}
    >
      <div className="torvo-dialog torvo-anim-pop" role="alertdialog" aria-modal="true" aria-labelledby="torvo-close-title" aria-describedby="torvo-close-text">
        <div id="torvo-close-title" className="torvo-dialog-title">{closeTabTitle(label)}</div>
        <div id="torvo-close-text" className="torvo-dialog-text">{closeTabMessage(names)}</div>
        <div className="torvo-dialog-buttons">
          <button type="button" className="torvo-dialog-cancel" onClick={onCancel}>Cancel</button>
          <button type="button" ref={confirmButton} className="torvo-dialog-confirm" onClick={onConfirm}>Close tab</button>
        </div>
      </div>
    </div>,
    document.body,
  );
}
