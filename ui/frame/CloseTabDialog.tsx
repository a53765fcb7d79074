// Confirmation before closing a tab whose panes still run programs.

import { closeTabMessage, closeTabTitle } from "./busyPrograms";
import { ConfirmDialog } from "./ConfirmDialog";

export interface CloseTabDialogProps {
  label: string;
  names: readonly string[];
  onConfirm: () => void;
  onCancel: () => void;
}

export function CloseTabDialog({ label, names, onConfirm, onCancel }: CloseTabDialogProps) {
  return <ConfirmDialog title={closeTabTitle(label)} text={closeTabMessage(names)} confirmLabel="Close tab" onConfirm={onConfirm} onCancel={onCancel} />;
}
