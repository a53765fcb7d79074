// Lets the application move or clear the scrollback of a pane it knows only by its leaf, or take a command's output from it.

export type ScrollbackCommand = "top" | "bottom" | "clear" | "copy-output" | "select-output" | "copy-command";

const panes = new Map<string, (command: ScrollbackCommand) => void>();

/** Registers the pane standing for a leaf; returns the unregistration. */
export function registerScrollback(leafId: string, run: (command: ScrollbackCommand) => void): () => void {
  panes.set(leafId, run);
  return () => {
    if (panes.get(leafId) === run) panes.delete(leafId);
  };
}

/** Runs a command on a leaf's pane; a leaf without a live pane is left alone. */
export function runScrollback(leafId: string | undefined, command: ScrollbackCommand): void {
  if (leafId !== undefined) panes.get(leafId)?.(command);
}
