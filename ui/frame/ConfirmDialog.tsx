// A modal question in the UI's own style: a title, a line of text, Cancel and a red confirm button.

import { useLayoutEffect, useRef } from "react";
import { createPortal } from "react-dom";

export interface ConfirmDialogProps {
  title: string;
  text?: string;
  confirmLabel: string;
  onConfirm: () => void;
  onCancel: () => void;
}

export function ConfirmDialog({ title, text, confirmLabel, onConfirm, onCancel }: ConfirmDialogProps) {
  const confirmButton = useRef<HTMLButtonElement>(null);
  const actions = useRef({ onConfirm, onCancel });
  actions.current = { onConfirm, onCancel };

  // In the commit that shows the dialog, not after the next paint: a key pressed the moment the
  // dialog appears must answer it, not reach the terminal behind.
  useLayoutEffect(() => {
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
      <div
        className="torvo-dialog torvo-anim-pop"
        role="alertdialog"
        aria-modal="true"
        aria-labelledby="torvo-dialog-title"
        aria-describedby={text ? "torvo-dialog-text" : undefined}
      >
        <div id="torvo-dialog-title" className="torvo-dialog-title">{title}</div>
        {text && <div id="torvo-dialog-text" className="torvo-dialog-text">{text}</div>}
        <div className="torvo-dialog-buttons">
          <button type="button" className="torvo-dialog-cancel" onClick={onCancel}>Cancel</button>
          <button type="button" ref={confirmButton} className="torvo-dialog-confirm" onClick={onConfirm}>{confirmLabel}</button>
        </div>
      </div>
    </div>,
    document.body,
  );
}
